import DOMPurify from 'dompurify';
import { marked } from 'marked';

// GitHub-flavoured, no line breaks: marked's defaults; DOMPurify with its defaults.
export function renderMarkdown(text: string): string {
  return DOMPurify.sanitize(marked.parse(text, { async: false }));
}
