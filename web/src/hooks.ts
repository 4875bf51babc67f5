import type { Reroute } from '@sveltejs/kit';

// The window opens the page file by name ("/index.html"); it is the one page.
export const reroute: Reroute = ({ url }) => (url.pathname === '/index.html' ? '/' : undefined);
