import adapter from '@sveltejs/adapter-static';
import { vitePreprocess } from '@sveltejs/vite-plugin-svelte';

/** @type {import('@sveltejs/kit').Config} */
const config = {
  preprocess: vitePreprocess(),
  kit: {
    // One page with the fallback: the program serves index.html for every path.
    adapter: adapter({ pages: '../build', assets: '../build', fallback: 'index.html' }),
  },
};

export default config;
