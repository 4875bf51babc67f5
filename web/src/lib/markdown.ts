import { marked } from 'marked';

// GitHub-flavoured, no line breaks: marked's defaults. The HTML is not yet
// sanitised: that needs a document, which the render worker has not.
export function markdownHtml(text: string): string {
  return marked.parse(text, { async: false });
}
