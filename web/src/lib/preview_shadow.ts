// The rendered memo lives in a shadow root of its own: the memo's style rules
// apply only in there, and the page's own rules are adopted into it so that
// the typography classes still apply.

export const PROSE_CLASS =
  'prose prose-sm md:prose-base dark:prose-invert max-w-none prose-p:my-2 prose-headings:my-4 prose-hr:my-6';

// Schemes whose links the window's opener rule hands to the desktop.
const OPENED_SCHEMES = ['http:', 'https:', 'mailto:', 'tel:'];

export interface PreviewShadow {
  readonly root: ShadowRoot;
  // The typography block that holds the rendered memo.
  readonly prose: HTMLElement;
  setFont(family: string): void;
  detach(): void;
}

let pageSheet: CSSStyleSheet | null = null;

// One copy of the page's style sheets, shared by every preview.
function pageStyles(doc: Document): CSSStyleSheet {
  if (pageSheet) return pageSheet;
  const rules: string[] = [];
  for (const sheet of Array.from(doc.styleSheets)) {
    try {
      for (const rule of Array.from(sheet.cssRules)) rules.push(rule.cssText);
    } catch {
      // A sheet of another origin cannot be read; the page has none.
    }
  }
  pageSheet = new CSSStyleSheet();
  pageSheet.replaceSync(rules.join('\n'));
  return pageSheet;
}

function linkTarget(event: Event): Element | null {
  for (const node of event.composedPath()) {
    if (!(node instanceof Element)) continue;
    if ((node.localName === 'a' || node.localName === 'area') && hasHref(node)) return node;
  }
  return null;
}

function hasHref(element: Element): boolean {
  return element.hasAttribute('href') || element.hasAttribute('xlink:href');
}

function hrefOf(element: Element): string {
  return (element.getAttribute('href') ?? element.getAttribute('xlink:href') ?? '').trim();
}

// Scrolls the preview to the memo's element of that id (or anchor name),
// within the preview only.
function scrollToFragment(root: ShadowRoot, scroller: HTMLElement, fragment: string): void {
  let name = fragment;
  try {
    name = decodeURIComponent(fragment);
  } catch {
    // Kept as written.
  }
  if (name === '') {
    scroller.scrollTop = 0;
    return;
  }
  const target =
    root.getElementById(name) ??
    Array.from(root.querySelectorAll('a[name]')).find((a) => a.getAttribute('name') === name);
  if (!target) return;
  scroller.scrollTop += target.getBoundingClientRect().top - scroller.getBoundingClientRect().top;
}

// A link or a form in the memo must not take the window away from the editor:
// only the schemes the opener hands on keep their way; a fragment scrolls the
// preview.
function keepWindow(event: MouseEvent, root: ShadowRoot, scroller: HTMLElement): void {
  const link = linkTarget(event);
  if (!link) return;
  const href = hrefOf(link);
  let url: URL | null = null;
  try {
    url = new URL(href, document.baseURI);
  } catch {
    // Not a URL: nothing to leave for.
  }
  if (url && OPENED_SCHEMES.includes(url.protocol)) return;
  event.preventDefault();
  if (href.startsWith('#') && event.button === 0) scrollToFragment(root, scroller, href.slice(1));
}

// Attaches the preview's shadow root to `host`; `scroller` is the pane that
// scrolls it.
export function attachPreview(host: HTMLElement, scroller: HTMLElement): PreviewShadow {
  const doc = host.ownerDocument;
  const root = host.attachShadow({ mode: 'open' });
  root.adoptedStyleSheets = [pageStyles(doc)];
  // The dark variants look for the class "dark" on an ancestor, which the
  // document's root is not from in here; this block carries it instead.
  const theme = doc.createElement('div');
  const prose = doc.createElement('div');
  prose.className = PROSE_CLASS;
  theme.append(prose);
  root.append(theme);

  const followTheme = () =>
    theme.classList.toggle('dark', doc.documentElement.classList.contains('dark'));
  followTheme();
  const observer = new MutationObserver(followTheme);
  observer.observe(doc.documentElement, { attributes: true, attributeFilter: ['class'] });

  const onClick = (event: Event) => keepWindow(event as MouseEvent, root, scroller);
  const onSubmit = (event: Event) => event.preventDefault();
  root.addEventListener('click', onClick);
  root.addEventListener('auxclick', onClick);
  root.addEventListener('submit', onSubmit);

  return {
    root,
    prose,
    setFont(family) {
      prose.setAttribute('style', `font-family: ${family};`);
    },
    detach() {
      observer.disconnect();
      root.removeEventListener('click', onClick);
      root.removeEventListener('auxclick', onClick);
      root.removeEventListener('submit', onSubmit);
    },
  };
}
