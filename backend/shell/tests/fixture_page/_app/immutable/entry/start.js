// The fixture's start entry: shows that modules load from the asset scheme
// and that the first command of the page gets its answer.
export function start(target) {
  const heading = document.createElement('h1');
  heading.id = 'fixture_heading';
  heading.textContent = 'Fixture page';
  target.append(heading);
  window.__fixture.started = true;
  window.__fixture.firstAnswer = window.mirvane.invoke('get_settings', {}).then(
    (settings) => {
      window.__fixture.settings = settings;
      // The close-flush hook, set once start-up is done, as the editor sets its own.
      window.mirvaneBeforeClose = async () => {};
      document.title = 'answered';
      return settings;
    },
    (error) => {
      window.__fixture.error = error;
      document.title = 'answered';
    },
  );
}
