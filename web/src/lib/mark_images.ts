// The marks of spaces and ideographic spaces are painted as background images
// of their spans, so that they take no part in the layout: an image of the
// mark's glyph in the mirror's font, colour and opacity, centred on the span as
// the mark rules centre it. The colour and opacity are read from the mark rules
// themselves, on a span made for the purpose, so that they follow the theme and
// the style properties exactly as the rules resolve them.

export const MARK_IMAGES = {
  '--mark-space-half': { glyph: '·', classes: 'invisible-char space-half' },
  '--mark-space-full': { glyph: '□', classes: 'invisible-char space-full' },
} as const;

export interface MarkLook {
  color: string;
  opacity: string;
  fontFamily: string;
  fontSize: string;
}

const escapeXml = (text: string) =>
  text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('"', '&quot;');

// A CSS url() of an SVG image that draws `glyph` centred in the image's box.
export function markImage(glyph: string, look: MarkLook): string {
  const svg =
    '<svg xmlns="http://www.w3.org/2000/svg"><text x="50%" y="50%" dominant-baseline="central" ' +
    `text-anchor="middle" fill="${escapeXml(look.color)}" fill-opacity="${escapeXml(look.opacity)}" ` +
    `font-family="${escapeXml(look.fontFamily)}" font-size="${escapeXml(look.fontSize)}">` +
    `${escapeXml(glyph)}</text></svg>`;
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
}

// Sets the images on the mirror for its current font, theme and mark style.
export function applyMarkImages(mirror: HTMLElement): void {
  const parent = mirror.parentElement;
  if (!parent) return;
  const font = getComputedStyle(mirror);
  for (const [property, mark] of Object.entries(MARK_IMAGES)) {
    const probe = mirror.ownerDocument.createElement('span');
    probe.className = mark.classes;
    parent.append(probe);
    const rule = getComputedStyle(probe, '::after');
    const image = markImage(mark.glyph, {
      color: rule.color,
      opacity: rule.opacity,
      fontFamily: font.fontFamily,
      fontSize: font.fontSize,
    });
    probe.remove();
    if (mirror.style.getPropertyValue(property) !== image)
      mirror.style.setProperty(property, image);
  }
}
