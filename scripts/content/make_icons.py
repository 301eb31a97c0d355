#!/usr/bin/env python3
"""Draws the game's icons and simple textures as SVG under content/assets and renders them to PNG.

Everything here is simple vector art made for this game: icons are
128x128, textures (bus paint, walls, paintings) 256x256. Needs python3 and
rsvg-convert (Debian package librsvg2-bin). Run from the repository root:
    python3 scripts/content/make_icons.py
"""
import math
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "assets")
SIZE = 128
W = "#FFFFFF"


def star(cx, cy, r, fill=W, points=5, inner=0.45, rot=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}"/>'


def rays(cx, cy, r0, r1, n, width, color=W, start=0, span=360):
    out = []
    for i in range(n):
        a = math.radians(start + (span * i / (n - 1 if span < 360 else n)))
        out.append(f'<line x1="{cx + r0 * math.cos(a):.1f}" y1="{cy + r0 * math.sin(a):.1f}" '
                   f'x2="{cx + r1 * math.cos(a):.1f}" y2="{cy + r1 * math.sin(a):.1f}" '
                   f'stroke="{color}" stroke-width="{width}" stroke-linecap="round"/>')
    return "".join(out)


# Glyphs: white shapes drawn in a 128 box, centred on (64, 64), about 80 wide.
GLYPHS = {
    "star": star(64, 66, 44),
    "sun": '<circle cx="64" cy="64" r="20" fill="#FFF"/>' + rays(64, 64, 28, 42, 12, 7),
    "tree": '<rect x="58" y="78" width="12" height="28" rx="3" fill="#FFF"/>'
            '<circle cx="64" cy="50" r="26" fill="#FFF"/><circle cx="44" cy="66" r="16" fill="#FFF"/>'
            '<circle cx="84" cy="66" r="16" fill="#FFF"/>',
    "dove": '<path d="M24 70 C40 50 60 48 72 56 C80 40 96 32 108 30 C100 44 96 56 88 64 '
            'C84 84 64 96 40 92 L52 84 C40 84 30 80 24 70 Z" fill="#FFF"/>',
    "wave": '<path d="M16 60 C32 44 48 44 64 60 C80 76 96 76 112 60" stroke="#FFF" stroke-width="12" fill="none" '
            'stroke-linecap="round"/><path d="M16 88 C32 72 48 72 64 88 C80 104 96 104 112 88" stroke="#FFF" '
            'stroke-width="12" fill="none" stroke-linecap="round"/>',
    "mountain": '<polygon points="12,104 50,36 70,70 82,54 116,104" fill="#FFF"/>',
    "key": '<circle cx="42" cy="64" r="22" fill="none" stroke="#FFF" stroke-width="12"/>'
           '<rect x="60" y="58" width="52" height="12" fill="#FFF"/><rect x="92" y="70" width="10" height="16" fill="#FFF"/>'
           '<rect x="76" y="70" width="10" height="12" fill="#FFF"/>',
    "hand": '<rect x="36" y="56" width="56" height="50" rx="18" fill="#FFF"/>'
            + "".join(f'<rect x="{x}" y="{y}" width="12" height="44" rx="6" fill="#FFF"/>'
                      for x, y in ((38, 26), (52, 18), (66, 20), (80, 30)))
            + '<rect x="18" y="62" width="30" height="12" rx="6" fill="#FFF" transform="rotate(-35 34 68)"/>',
    "bolt": '<polygon points="72,12 30,72 60,72 50,116 98,50 66,50" fill="#FFF"/>',
    "leaf": '<path d="M24 104 C24 52 56 24 108 20 C104 72 76 104 24 104 Z" fill="#FFF"/>'
            '<path d="M28 100 L84 44" stroke="#0003" stroke-width="5"/>',
    "book": '<path d="M16 36 C36 28 52 30 62 38 L62 104 C52 96 36 94 16 102 Z" fill="#FFF"/>'
            '<path d="M112 36 C92 28 76 30 66 38 L66 104 C76 96 92 94 112 102 Z" fill="#FFF"/>',
    "wheat": '<rect x="61" y="24" width="6" height="84" fill="#FFF"/>'
             + "".join(f'<ellipse cx="{64 + s * 12}" cy="{y}" rx="8" ry="14" fill="#FFF" '
                       f'transform="rotate({s * 30} {64 + s * 12} {y})"/>'
                       for y in (40, 58, 76) for s in (-1, 1))
             + '<ellipse cx="64" cy="24" rx="7" ry="12" fill="#FFF"/>',
    "scales": '<rect x="61" y="20" width="6" height="76" fill="#FFF"/><rect x="40" y="96" width="48" height="10" rx="4" fill="#FFF"/>'
              '<rect x="22" y="30" width="84" height="6" rx="3" fill="#FFF"/>'
              '<path d="M16 70 L28 36 L40 70 Z M88 70 L100 36 L112 70 Z" fill="none" stroke="#FFF" stroke-width="3"/>'
              '<path d="M14 70 A14 10 0 0 0 42 70 Z M86 70 A14 10 0 0 0 114 70 Z" fill="#FFF"/>',
    "torch": '<path d="M64 14 C80 34 80 44 64 58 C48 44 52 30 64 14 Z" fill="#FFF"/>'
             '<polygon points="44,60 84,60 72,80 56,80" fill="#FFF"/><rect x="58" y="80" width="12" height="32" fill="#FFF"/>',
    "equal": '<rect x="22" y="40" width="84" height="16" rx="6" fill="#FFF"/><rect x="22" y="72" width="84" height="16" rx="6" fill="#FFF"/>',
    "cap": '<polygon points="64,26 120,50 64,74 8,50" fill="#FFF"/><path d="M34 62 L34 86 C50 100 78 100 94 86 L94 62 L64 76 Z" fill="#FFF"/>'
           '<rect x="108" y="50" width="5" height="34" fill="#FFF"/>',
    "cross": '<rect x="50" y="18" width="28" height="92" rx="6" fill="#FFF"/><rect x="18" y="50" width="92" height="28" rx="6" fill="#FFF"/>',
    "factory": '<path d="M12 108 L12 60 L38 74 L38 60 L64 74 L64 60 L90 74 L90 24 L108 24 L108 108 Z" fill="#FFF"/>',
    "shield": '<path d="M64 12 L108 28 C108 70 92 96 64 116 C36 96 20 70 20 28 Z" fill="#FFF"/>',
    "note": '<path d="M48 30 L104 18 L104 88" stroke="#FFF" stroke-width="10" fill="none"/><rect x="48" y="30" width="10" height="60" fill="#FFF"/>'
            '<ellipse cx="40" cy="92" rx="16" ry="12" fill="#FFF"/><ellipse cx="94" cy="88" rx="16" ry="12" fill="#FFF"/>',
    "chip": '<rect x="34" y="34" width="60" height="60" rx="8" fill="#FFF"/>'
            + "".join(f'<rect x="{40 + 14 * i}" y="16" width="6" height="96" fill="#FFF"/>' for i in range(4))
            + "".join(f'<rect x="16" y="{40 + 14 * i}" width="96" height="6" fill="#FFF"/>' for i in range(4))
            + '<rect x="48" y="48" width="32" height="32" rx="4" fill="#0004"/>',
    "gear": '<circle cx="64" cy="64" r="30" fill="#FFF"/>'
            + "".join(f'<rect x="56" y="14" width="16" height="24" rx="3" fill="#FFF" transform="rotate({a} 64 64)"/>'
                      for a in range(0, 360, 45))
            + '<circle cx="64" cy="64" r="12" fill="#0006"/>',
    "flower": "".join(f'<ellipse cx="64" cy="36" rx="14" ry="24" fill="#FFF" transform="rotate({a} 64 64)"/>'
                      for a in range(0, 360, 60)) + '<circle cx="64" cy="64" r="14" fill="#0003"/>',
    "sunrise": '<path d="M28 84 A36 36 0 0 1 100 84 Z" fill="#FFF"/>' + rays(64, 84, 44, 58, 7, 7, start=180, span=180)
               + '<rect x="12" y="90" width="104" height="10" rx="5" fill="#FFF"/>',
    "shieldstar": '<path d="M64 12 L108 28 C108 70 92 96 64 116 C36 96 20 70 20 28 Z" fill="#FFF"/>' + star(64, 58, 24, "#0005"),
    "planetree": '<rect x="58" y="70" width="12" height="40" fill="#FFF"/><circle cx="64" cy="46" r="30" fill="#FFF"/>'
                 '<circle cx="36" cy="58" r="20" fill="#FFF"/><circle cx="92" cy="58" r="20" fill="#FFF"/>'
                 '<path d="M64 90 L44 80 M64 84 L84 74" stroke="#FFF" stroke-width="6"/>',
    "bridge": '<rect x="10" y="56" width="108" height="10" fill="#FFF"/><path d="M18 104 L18 66 C34 66 48 80 48 104 Z" fill="#FFF"/>'
              '<path d="M80 104 C80 80 94 66 110 66 L110 104 Z" fill="#FFF"/><path d="M56 66 L72 66 L72 104 L56 104 Z" fill="#FFF"/>'
              '<path d="M16 56 C40 20 88 20 112 56" stroke="#FFF" stroke-width="7" fill="none"/>',
    "coin": '<ellipse cx="64" cy="90" rx="40" ry="14" fill="#FFF"/><rect x="24" y="60" width="80" height="30" fill="#FFF"/>'
            '<ellipse cx="64" cy="60" rx="40" ry="14" fill="#FFF"/><ellipse cx="64" cy="60" rx="30" ry="9" fill="#0003"/>'
            '<ellipse cx="64" cy="38" rx="24" ry="9" fill="#FFF"/><rect x="40" y="26" width="48" height="12" fill="#FFF"/>',
    "clipboard": '<rect x="26" y="20" width="76" height="96" rx="8" fill="#FFF"/><rect x="46" y="12" width="36" height="16" rx="5" fill="#FFF"/>'
                 '<rect x="38" y="72" width="10" height="30" fill="#0005"/><rect x="58" y="56" width="10" height="46" fill="#0005"/>'
                 '<rect x="78" y="40" width="10" height="62" fill="#0005"/>',
    "quake": '<polygon points="8,86 34,86 46,60 58,104 72,40 84,86 120,86 120,98 80,98 72,70 58,120 46,80 40,98 8,98" fill="#FFF"/>'
             '<path d="M24 30 L40 46 M104 30 L88 46 M64 16 L64 34" stroke="#FFF" stroke-width="7" stroke-linecap="round"/>',
    "flood": '<polygon points="64,14 106,48 96,48 96,72 32,72 32,48 22,48" fill="#FFF"/>'
             '<path d="M10 86 C26 74 38 74 54 86 C70 98 82 98 118 84" stroke="#FFF" stroke-width="10" fill="none" stroke-linecap="round"/>'
             '<path d="M10 108 C26 96 38 96 54 108 C70 120 82 120 118 106" stroke="#FFF" stroke-width="10" fill="none" stroke-linecap="round"/>',
    "bars": '<rect x="20" y="70" width="20" height="38" rx="3" fill="#FFF"/><rect x="54" y="44" width="20" height="64" rx="3" fill="#FFF"/>'
            '<rect x="88" y="22" width="20" height="86" rx="3" fill="#FFF"/>',
    "globe": '<circle cx="64" cy="64" r="44" fill="none" stroke="#FFF" stroke-width="8"/><ellipse cx="64" cy="64" rx="20" ry="44" '
             'fill="none" stroke="#FFF" stroke-width="6"/><path d="M20 64 L108 64 M28 40 L100 40 M28 88 L100 88" stroke="#FFF" stroke-width="6"/>',
    "megaphone": '<polygon points="24,52 60,52 100,24 100,104 60,76 24,76" fill="#FFF"/><rect x="36" y="76" width="16" height="30" rx="4" fill="#FFF"/>'
                 '<path d="M108 50 C116 58 116 70 108 78" stroke="#FFF" stroke-width="6" fill="none" stroke-linecap="round"/>',
    "office": '<rect x="22" y="36" width="62" height="76" fill="#FFF"/>'
              + "".join(f'<rect x="{x}" y="{y}" width="12" height="12" fill="#0004"/>' for x in (32, 62) for y in (46, 68))
              + '<rect x="46" y="90" width="14" height="22" fill="#0004"/><rect x="86" y="16" width="12" height="44" fill="#FFF"/>'
              '<rect x="72" y="30" width="40" height="12" fill="#FFF"/>',
    "bus": '<rect x="12" y="34" width="104" height="56" rx="10" fill="#FFF"/>'
           + "".join(f'<rect x="{x}" y="42" width="18" height="18" rx="3" fill="#0004"/>' for x in (20, 44, 68, 92))
           + '<circle cx="36" cy="94" r="12" fill="#FFF"/><circle cx="92" cy="94" r="12" fill="#FFF"/>'
           '<circle cx="36" cy="94" r="5" fill="#0005"/><circle cx="92" cy="94" r="5" fill="#0005"/>',
    "skyline": '<path d="M10 112 L10 64 L30 64 L30 40 L50 40 L50 70 L62 70 L62 20 L84 20 L84 56 L98 56 L98 44 L118 44 L118 112 Z" fill="#FFF"/>',
    "ball": '<circle cx="64" cy="64" r="46" fill="#FFF"/>' + star(64, 64, 16, "#0008", 5, 1.0)
            + "".join(f'<polygon points="{64 + 40 * math.cos(math.radians(a)):.1f},{64 + 40 * math.sin(math.radians(a)):.1f} '
                      f'{64 + 30 * math.cos(math.radians(a + 20)):.1f},{64 + 30 * math.sin(math.radians(a + 20)):.1f} '
                      f'{64 + 30 * math.cos(math.radians(a - 20)):.1f},{64 + 30 * math.sin(math.radians(a - 20)):.1f}" fill="#0008"/>'
                      for a in range(-90, 270, 72)),
    "plus": '<rect x="54" y="22" width="20" height="84" rx="6" fill="#FFF"/><rect x="22" y="54" width="84" height="20" rx="6" fill="#FFF"/>',
    "floors": '<rect x="20" y="84" width="88" height="20" rx="4" fill="#FFF"/><rect x="20" y="58" width="88" height="20" rx="4" fill="#FFF"/>'
              '<rect x="58" y="10" width="12" height="40" rx="4" fill="#FFF"/><rect x="44" y="24" width="40" height="12" rx="4" fill="#FFF"/>',
    "brush": '<rect x="20" y="34" width="76" height="30" rx="8" fill="#FFF"/><rect x="96" y="44" width="12" height="10" fill="#FFF"/>'
             '<path d="M108 44 L108 78 L64 78 L64 90" stroke="#FFF" stroke-width="6" fill="none"/><rect x="58" y="88" width="12" height="30" rx="4" fill="#FFF"/>',
    "info": '<circle cx="64" cy="30" r="11" fill="#FFF"/><rect x="54" y="50" width="20" height="60" rx="6" fill="#FFF"/>',
    "sofa": '<rect x="18" y="52" width="92" height="30" rx="10" fill="#FFF"/><rect x="10" y="60" width="20" height="40" rx="8" fill="#FFF"/>'
            '<rect x="98" y="60" width="20" height="40" rx="8" fill="#FFF"/><rect x="24" y="78" width="80" height="22" rx="6" fill="#FFF"/>'
            '<rect x="22" y="100" width="8" height="12" fill="#FFF"/><rect x="98" y="100" width="8" height="12" fill="#FFF"/>',
    "person": '<circle cx="64" cy="36" r="22" fill="#FFF"/><path d="M20 114 C20 80 40 66 64 66 C88 66 108 80 108 114 Z" fill="#FFF"/>',
    "people": '<circle cx="40" cy="44" r="16" fill="#FFF"/><circle cx="88" cy="44" r="16" fill="#FFF"/>'
              '<path d="M8 104 C8 78 22 66 40 66 C58 66 72 78 72 104 Z" fill="#FFF"/><path d="M56 104 C56 78 70 66 88 66 C106 66 120 78 120 104 Z" fill="#FFF"/>',
    "trash": '<rect x="28" y="30" width="72" height="12" rx="4" fill="#FFF"/><rect x="50" y="18" width="28" height="12" rx="4" fill="#FFF"/>'
             '<path d="M34 46 L94 46 L88 114 L40 114 Z" fill="#FFF"/><path d="M52 58 L54 102 M64 58 L64 102 M76 58 L74 102" stroke="#0004" stroke-width="6"/>',
    "car": '<path d="M14 84 L14 66 L32 64 L44 44 L86 44 L100 64 L114 68 L114 84 Z" fill="#FFF"/>'
           '<circle cx="38" cy="88" r="12" fill="#FFF"/><circle cx="92" cy="88" r="12" fill="#FFF"/>'
           '<path d="M50 52 L62 52 L62 64 L42 64 Z M68 52 L82 52 L92 64 L68 64 Z" fill="#0004"/>',
    "siren": '<rect x="52" y="16" width="24" height="18" rx="6" fill="#FFF"/>' + rays(64, 24, 20, 30, 5, 5, start=-160, span=140),
    "tv": '<rect x="14" y="30" width="100" height="70" rx="8" fill="#FFF"/><rect x="24" y="40" width="80" height="50" rx="4" fill="#0004"/>'
          '<path d="M48 14 L64 30 L80 14" stroke="#FFF" stroke-width="6" fill="none"/><rect x="40" y="104" width="48" height="8" rx="4" fill="#FFF"/>',
    "target": '<circle cx="64" cy="64" r="46" fill="none" stroke="#FFF" stroke-width="10"/><circle cx="64" cy="64" r="26" fill="none" '
              'stroke="#FFF" stroke-width="10"/><circle cx="64" cy="64" r="8" fill="#FFF"/>',
    "bubble": '<path d="M16 30 C16 22 22 16 30 16 L98 16 C106 16 112 22 112 30 L112 76 C112 84 106 90 98 90 L52 90 L30 112 L34 90 '
              'L30 90 C22 90 16 84 16 76 Z" fill="#FFF"/>' + "".join(f'<circle cx="{x}" cy="53" r="8" fill="#0004"/>' for x in (42, 64, 86)),
    "desk": '<rect x="14" y="62" width="100" height="12" rx="3" fill="#FFF"/><rect x="20" y="74" width="10" height="36" fill="#FFF"/>'
            '<rect x="98" y="74" width="10" height="36" fill="#FFF"/><rect x="66" y="74" width="32" height="24" fill="#FFF"/>'
            '<rect x="30" y="18" width="4" height="44" fill="#FFF"/><path d="M34 18 L62 26 L34 34 Z" fill="#FFF"/>',
}


def badge(colour, glyph, scale=0.72):
    """A round badge in `colour` with the glyph scaled into it."""
    offset = 64 * (1 - scale)
    return (f'<circle cx="64" cy="64" r="62" fill="{colour}"/>'
            f'<g transform="translate({offset:.1f} {offset:.1f}) scale({scale})">{glyph}</g>')


def plain(glyph):
    return glyph


def tile(colour, glyph, scale=0.7):
    offset = 64 * (1 - scale)
    return (f'<rect x="4" y="4" width="120" height="120" rx="22" fill="{colour}"/>'
            f'<g transform="translate({offset:.1f} {offset:.1f}) scale({scale})">{glyph}</g>')


def room(colour, glyph):
    """A room seen from the front: wall, floor, and the room's symbol on the wall."""
    return (f'<rect x="0" y="0" width="128" height="128" rx="14" fill="{colour}"/>'
            '<rect x="0" y="92" width="128" height="36" fill="#0003"/><rect x="10" y="10" width="108" height="82" fill="#FFF2"/>'
            f'<g transform="translate(26 14) scale(0.6)">{glyph}</g>')


def flag(stripes, emblem=""):
    """A flag on a 128 box: `stripes` is a list of (colour, weight) drawn top to bottom."""
    total = sum(w for _, w in stripes)
    out, y = [], 20
    for colour, weight in stripes:
        h = 88 * weight / total
        out.append(f'<rect x="4" y="{y:.1f}" width="120" height="{h + 0.5:.1f}" fill="{colour}"/>')
        y += h
    return "".join(out) + emblem + '<rect x="4" y="20" width="120" height="88" fill="none" stroke="#0003" stroke-width="2"/>'


def vflag(colours, emblem=""):
    w = 120 / len(colours)
    return "".join(f'<rect x="{4 + i * w:.1f}" y="20" width="{w + 0.5:.1f}" height="88" fill="{c}"/>' for i, c in enumerate(colours)) \
        + emblem + '<rect x="4" y="20" width="120" height="88" fill="none" stroke="#0003" stroke-width="2"/>'


PARTIES = {  # icon: (colour, accent, glyph)
    "dorvela": ("#F28C28", "#FFFFFF", "flower"),
    "ufuk": ("#1E6FD9", "#FFFFFF", "sunrise"),
    "kalkan": ("#B3202A", "#F2C14E", "shieldstar"),
    "cinar": ("#6A3FA0", "#F2C14E", "planetree"),
    "kopru": ("#2E8B57", "#FFFFFF", "bridge"),
}


def party_flag(colour, accent, glyph):
    return (f'<rect x="0" y="0" width="128" height="128" fill="{colour}"/>'
            f'<rect x="0" y="98" width="128" height="30" fill="{accent}"/>'
            f'<g transform="translate(28 18) scale(0.56)">{GLYPHS[glyph]}</g>')


ICONS = {}
for name, (colour, glyph) in {
    "adalet": ("#5B5F97", "scales"), "ozgurluk": ("#F46036", "torch"), "esitlik": ("#00A6A6", "equal"),
    "cevre": ("#2E8B57", "leaf"), "egitim": ("#1E6FD9", "cap"), "saglik": ("#D7263D", "cross"),
    "tarim": ("#C8961E", "wheat"), "sanayi": ("#6B6B6B", "factory"), "guvenlik": ("#1F2A44", "shield"),
    "kultur": ("#8E44AD", "note"), "teknoloji": ("#2C7DA0", "chip"), "emek": ("#A0522D", "gear"),
}.items():
    ICONS[f"Ideology/icons/{name}"] = badge(colour, GLYPHS[glyph])
for icon, (colour, accent, glyph) in PARTIES.items():
    ICONS[f"party-icons/{icon}"] = badge(colour, GLYPHS[glyph].replace("#0005", accent).replace("#0003", accent))
    ICONS[f"party-flags/{icon}"] = party_flag(colour, accent, glyph)
for name, glyph in {"yildiz": "star", "gunes": "sun", "agac": "tree", "guvercin": "dove", "dalga": "wave",
                    "dag": "mountain", "anahtar": "key", "el": "hand", "simsek": "bolt", "yaprak": "leaf",
                    "kitap": "book", "basak": "wheat"}.items():
    ICONS[f"custom-party-icons/{name}"] = plain(GLYPHS[glyph])
COUNTRIES = {  # invented flags: colour sets and layouts chosen not to match any real flag
    "kuzeyland": flag([("#00A6A6", 1), ("#FFFFFF", 1)], star(64, 64, 18, "#F46036")),
    "marovia": flag([("#6A3FA0", 3), ("#F2C14E", 1), ("#6A3FA0", 3), ("#F2C14E", 1), ("#6A3FA0", 3)],
                    '<circle cx="34" cy="64" r="16" fill="#FFF"/>'),
    "sahrastan": flag([("#C8961E", 2), ("#2E8B57", 1)], '<circle cx="40" cy="50" r="14" fill="#FFF"/>'),
    "tellmark": flag([("#F46036", 1)], '<rect x="40" y="20" width="14" height="88" fill="#00A6A6"/>'
                     '<rect x="4" y="57" width="120" height="14" fill="#00A6A6"/>' + star(96, 38, 9)),
    "ostria": '<polygon points="4,20 124,20 124,108" fill="#00A6A6"/><polygon points="4,20 124,108 4,108" fill="#F46036"/>'
              + star(64, 64, 16) + '<rect x="4" y="20" width="120" height="88" fill="none" stroke="#0003" stroke-width="2"/>',
    "pelagos": flag([("#00A6A6", 1), ("#FFFFFF", 1)] * 2, '<rect x="4" y="20" width="44" height="44" fill="#F46036"/>' + star(26, 42, 12)),
    "varnia": vflag(["#6A3FA0", "#F2C14E"], '<circle cx="64" cy="64" r="18" fill="#FFF"/>'),
    "zafiria": flag([("#6A3FA0", 1), ("#FFFFFF", 2), ("#6A3FA0", 1)], '<polygon points="64,44 84,64 64,84 44,64" fill="#2E8B57"/>'),
    "korvan": '<polygon points="4,20 124,20 4,108" fill="#1F2A44"/><polygon points="124,20 124,108 4,108" fill="#F2C14E"/>'
              '<rect x="4" y="20" width="120" height="88" fill="none" stroke="#0003" stroke-width="2"/>',
    "luminor": flag([("#7A7A7A", 1)], '<circle cx="64" cy="64" r="28" fill="#00A6A6"/>' + star(64, 64, 14, "#F2C14E")),
}
for name, art in COUNTRIES.items():
    ICONS[f"Countries/{name}"] = art
for name, (colour, glyph) in {"donation": ("#2E8B57", "coin"), "surveyLeaks": ("#5B5F97", "clipboard"),
                              "quake": ("#A0522D", "quake"), "flood": ("#1E6FD9", "flood")}.items():
    ICONS[f"RandomEventIcons/{name}"] = badge(colour, GLYPHS[glyph], 0.66)
for name, (colour, glyph) in {"allSurvey": ("#5B5F97", "globe"), "survey": ("#5B5F97", "bars"),
                              "cityEvents": ("#F46036", "megaphone"), "addPartyOffice": ("#2E8B57", "office"),
                              "gotoCity": ("#1E6FD9", "bus"), "showCity": ("#00A6A6", "skyline"),
                              "meeting": ("#F46036", "megaphone"), "penalty": ("#2E8B57", "ball")}.items():
    ICONS[f"MapMenuIcons/{name}"] = tile(colour, GLYPHS[glyph])
for name, (colour, glyph) in {"addRoom": ("#2E8B57", "plus"), "addFloor": ("#2E8B57", "floors"),
                              "customizeBus": ("#1E6FD9", "bus"), "selectPartySongs": ("#8E44AD", "note"),
                              "infoRoom": ("#5B5F97", "info"), "customizeRoom": ("#C8961E", "sofa"),
                              "customizePresident": ("#F46036", "person"), "removeRoom": ("#D7263D", "trash"),
                              "AddBus": ("#1E6FD9", "bus"), "AddPolice": ("#1F2A44", "car"),
                              "AddGuard": ("#6B6B6B", "shield")}.items():
    art = GLYPHS[glyph] + (GLYPHS["siren"] if name == "AddPolice" else "")
    ICONS[f"menuHqSprites/{name}"] = tile(colour, art)
for name, (colour, glyph) in {"garaj": ("#6B6B6B", "bus"), "baskan": ("#B3202A", "desk"), "yardimci": ("#F46036", "person"),
                              "anket": ("#5B5F97", "bars"), "medya": ("#2C7DA0", "tv"), "saha": ("#F28C28", "megaphone"),
                              "hukuk": ("#1F2A44", "scales"), "strateji": ("#8E44AD", "target"),
                              "ik": ("#00A6A6", "people"), "halkla": ("#2E8B57", "bubble")}.items():
    ICONS[f"BuildingHq/thumbs/{name}"] = room(colour, GLYPHS[glyph])


# Pictures of furniture and bus parts shown in the menus, and the textures they put on the models.
def bus_side(body, stripe, window="#0004"):
    return (f'<rect x="8" y="36" width="112" height="54" rx="10" fill="{body}"/>'
            f'<rect x="8" y="70" width="112" height="8" fill="{stripe}"/>'
            + "".join(f'<rect x="{x}" y="44" width="18" height="18" rx="3" fill="{window}"/>' for x in (18, 42, 66, 90))
            + '<circle cx="34" cy="92" r="11" fill="#333"/><circle cx="94" cy="92" r="11" fill="#333"/>'
            '<circle cx="34" cy="92" r="4" fill="#AAA"/><circle cx="94" cy="92" r="4" fill="#AAA"/>')


def skin_texture(body, stripe):
    return (f'<rect x="0" y="0" width="128" height="128" fill="{body}"/>'
            f'<rect x="0" y="78" width="128" height="12" fill="{stripe}"/><rect x="0" y="96" width="128" height="4" fill="{stripe}"/>')


TEXTURES = {}  # rendered at 256x256
BUS_SKINS = {"plain": ("#F4F4F4", "#7A7A7A")}
for tag, (colour, accent, _) in {"byp": PARTIES["dorvela"], "aup": PARTIES["ufuk"], "klp": PARTIES["kalkan"],
                                 "bcp": PARTIES["cinar"], "gkp": PARTIES["kopru"]}.items():
    BUS_SKINS[tag] = (colour, accent)
    BUS_SKINS[tag + "_night"] = ("#26262E", colour)
    TEXTURES[f"party-bus-skins/{tag}"] = skin_texture(colour, accent)
for name, (body, stripe) in BUS_SKINS.items():
    TEXTURES[f"Vehicles/Bus/Skins/{name}"] = skin_texture(body, stripe)
    ICONS[f"Vehicles/Bus/Skins/{name}_thumb"] = bus_side(body, stripe)
TEXTURES["CustomBusSkins/stripes"] = "".join(f'<rect x="0" y="{y}" width="128" height="8" fill="#FFF"/>' for y in range(4, 128, 20))
TEXTURES["CustomBusSkins/waves"] = "".join(
    f'<path d="M0 {y} C16 {y - 10} 32 {y - 10} 48 {y} C64 {y + 10} 80 {y + 10} 96 {y} C112 {y - 10} 128 {y - 10} 144 {y}" '
    f'stroke="#FFF" stroke-width="6" fill="none"/>' for y in range(14, 128, 28))
TEXTURES["CustomBusSkins/stars"] = "".join(star(x, y, 9) for x in range(12, 128, 32) for y in range(12 + (x // 32 % 2) * 16, 128, 32))

ENGINE = ('<rect x="24" y="40" width="80" height="52" rx="6" fill="#FFF"/><rect x="36" y="28" width="56" height="14" rx="4" fill="#FFF"/>'
          '<rect x="104" y="56" width="14" height="20" fill="#FFF"/><rect x="10" y="56" width="14" height="20" fill="#FFF"/>')
SPEAKER = '<rect x="34" y="14" width="60" height="100" rx="8" fill="#FFF"/><circle cx="64" cy="78" r="22" fill="#0005"/><circle cx="64" cy="36" r="10" fill="#0005"/>'
for level, colour in ((1, "#7A7A7A"), (2, "#C8961E"), (3, "#D7263D")):
    stars = "".join(star(30 + 34 * i, 110, 9, "#F2C14E") for i in range(level))
    ICONS[f"Vehicles/Bus/Engines/engine{level}_thumb"] = tile(colour, ENGINE, 0.62) + stars
    ICONS[f"Vehicles/Bus/Music/speaker{level}_thumb"] = tile(colour, SPEAKER, 0.62) + stars
ICONS["Vehicles/Bus/Roof/none_thumb"] = tile("#7A7A7A", bus_side("#FFF", "#CCC"))
ICONS["Vehicles/Bus/Roof/flags_thumb"] = tile("#F28C28", bus_side("#FFF", "#CCC") + "".join(
    f'<rect x="{x}" y="12" width="3" height="24" fill="#FFF"/><polygon points="{x + 3},12 {x + 19},18 {x + 3},24" fill="#D7263D"/>' for x in (30, 60, 90)))
ICONS["Vehicles/Bus/Roof/stage_thumb"] = tile("#1E6FD9", bus_side("#FFF", "#CCC") + '<rect x="28" y="22" width="72" height="14" fill="#FFF"/>'
                                              '<rect x="34" y="10" width="4" height="12" fill="#FFF"/><rect x="90" y="10" width="4" height="12" fill="#FFF"/>')
WALLS = {"cream": "#F3E9D2", "sage": "#A9BFA0", "navy": "#1F2A44"}
for name, colour in WALLS.items():
    TEXTURES[f"Interiors/Walls/{name}"] = (f'<rect width="128" height="128" fill="{colour}"/>'
                                           + "".join(f'<rect x="{x}" y="0" width="2" height="128" fill="#0001"/>' for x in range(0, 128, 16)))
    ICONS[f"Interiors/Walls/{name}_thumb"] = f'<rect x="4" y="4" width="120" height="120" rx="14" fill="{colour}" stroke="#0003" stroke-width="3"/>'


def framed(inside, frame="#8C564B"):
    return (f'<rect x="10" y="6" width="108" height="116" rx="4" fill="{frame}"/>'
            f'<svg x="20" y="16" width="88" height="96" viewBox="0 0 128 128" preserveAspectRatio="none">{inside}</svg>')


FOUNDER = '<path d="M24 128 C24 92 42 80 64 80 C86 80 104 92 104 128 Z" fill="#2B2B33"/><circle cx="64" cy="52" r="24" fill="#E2B48C"/>' \
          '<path d="M40 48 C40 26 88 26 88 48 C82 36 46 36 40 48 Z" fill="#DDD"/><path d="M56 86 L64 104 L72 86 Z" fill="#B3202A"/>'
TEXTURES["Interiors/Portraits/tamorak_1"] = f'<rect width="128" height="128" fill="#C9B48A"/>{FOUNDER}'
TEXTURES["Interiors/Portraits/tamorak_2"] = f'<rect width="128" height="128" fill="#7D8FA8"/>{FOUNDER}'
TEXTURES["Interiors/Paintings/steppe"] = ('<rect width="128" height="128" fill="#9CC9E8"/><rect y="76" width="128" height="52" fill="#D9B44A"/>'
                                          '<polygon points="0,80 30,58 60,78 96,54 128,80" fill="#A0845C"/><circle cx="98" cy="28" r="12" fill="#FFF3B0"/>')
TEXTURES["Interiors/Paintings/coast"] = ('<rect width="128" height="128" fill="#F6C89F"/><rect y="70" width="128" height="58" fill="#2C7DA0"/>'
                                         '<circle cx="64" cy="70" r="22" fill="#F46036"/><rect y="70" width="128" height="58" fill="#2C7DA0"/>'
                                         '<path d="M0 92 C20 86 40 86 64 92 C88 98 108 98 128 92" stroke="#FFF8" stroke-width="4" fill="none"/>')
DESKS = {"classic": "#8C564B", "modern": "#9FB4C7", "walnut": "#5A3A22"}
for name, colour in DESKS.items():
    ICONS[f"Interiors/Desks/{name}_thumb"] = tile("#EEE", GLYPHS["desk"].replace("#FFF", colour), 0.8)
ICONS["Interiors/Plants/ficus_thumb"] = tile("#EEE", '<rect x="44" y="84" width="40" height="32" rx="4" fill="#A0522D"/>'
                                         '<circle cx="64" cy="50" r="30" fill="#2E8B57"/><circle cx="44" cy="66" r="16" fill="#3FA66B"/>', 0.85)
ICONS["Interiors/Plants/palm_thumb"] = tile("#EEE", '<rect x="44" y="88" width="40" height="28" rx="4" fill="#C8961E"/>'
                                        '<rect x="61" y="40" width="6" height="50" fill="#6B4F2A"/>'
                                        + "".join(f'<ellipse cx="64" cy="40" rx="32" ry="8" fill="#2E8B57" transform="rotate({a} 64 40)"/>' for a in (-40, 0, 40, 90)), 0.85)
ICONS["Interiors/Chairs/leather_thumb"] = tile("#EEE", '<rect x="36" y="20" width="56" height="60" rx="12" fill="#5A3A22"/>'
                                           '<rect x="30" y="72" width="68" height="16" rx="6" fill="#5A3A22"/><rect x="60" y="88" width="8" height="20" fill="#333"/>'
                                           '<rect x="40" y="106" width="48" height="6" rx="3" fill="#333"/>', 0.85)
ICONS["Interiors/Chairs/throne_thumb"] = tile("#EEE", '<path d="M34 16 L48 28 L64 12 L80 28 L94 16 L94 80 L34 80 Z" fill="#C8961E"/>'
                                          '<rect x="40" y="30" width="48" height="46" rx="6" fill="#B3202A"/><rect x="28" y="76" width="72" height="16" rx="6" fill="#C8961E"/>'
                                          '<rect x="34" y="92" width="8" height="22" fill="#8C6A1E"/><rect x="86" y="92" width="8" height="22" fill="#8C6A1E"/>', 0.85)
ICONS["generic-icons/none"] = ('<circle cx="64" cy="64" r="46" fill="none" stroke="#FFF" stroke-width="12"/>'
                               '<line x1="32" y1="96" x2="96" y2="32" stroke="#FFF" stroke-width="12"/>')


def main():
    pictures = [(path, body, SIZE) for path, body in ICONS.items()] + [(path, body, 2 * SIZE) for path, body in TEXTURES.items()]
    for path, body, size in sorted(pictures):
        svg_path = os.path.join(ROOT, path + ".svg")
        os.makedirs(os.path.dirname(svg_path), exist_ok=True)
        with open(svg_path, "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 128 128">{body}</svg>\n')
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", svg_path[:-4] + ".png", svg_path], check=True)
    print(f"{len(pictures)} pictures written under {os.path.normpath(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
