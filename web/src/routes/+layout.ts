// The page is served from the program's own assets; there is no server to render it.
export const ssr = false;
export const prerender = false;
