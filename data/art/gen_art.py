#!/usr/bin/env python3
"""Generator for the Ujo game art (Python 3, standard library only).

Run from anywhere:   python3 data/art/gen_art.py
It (re)writes every SVG in the folder of this script plus art.qrc.

All pictures are original, hand-built vector art:
  tile_large_00..22.svg   tile pictures, viewBox 0 0 100 100, meant for 72x72 px
  tile_small_01..18.svg   simplified tile pictures, viewBox 0 0 100 100, for 52x52 px
  disaster_small_1..4.svg Funeral, Drought, Unrest, Earthquake, small (52x52 px)
  sun_small.svg, sun_large.svg   golden sun tiles (number drawn on top by the program)
  track.svg   72x72 track emblem;   marker.svg   52x35 turn marker (points right)
  button_draw.svg, button_call.svg   40x40 button pictures
  background.svg 873x649 board background;  shadow_row.svg 680x119 faint slot pictures
  icon.svg    window icon
Only SVG Tiny 1.2 features that Qt's renderer supports are used: paths, basic shapes,
linear/radial gradients and opacity. No filters, masks, clip paths, CSS or text.
Note: Qt applies a group's opacity to each element separately, so faint pictures are
built from few overlapping parts.
"""
import math
import os
import random

OUT = os.path.dirname(os.path.abspath(__file__))

INK = '#2b1d12'      # warm near-black outline colour
CREAM = '#fbf3df'

# ---------------------------------------------------------------- helpers


def n(v):
    if isinstance(v, str):
        return v
    s = ('%.1f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def pts(points):
    return ' '.join(n(x) + ',' + n(y) for x, y in points)


def hex2rgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    """t=0 -> a, t=1 -> b"""
    a, b = hex2rgb(a), hex2rgb(b)
    return rgb2hex([a[i] + (b[i] - a[i]) * t for i in range(3)])


class Ctx:
    small = False      # simplified drawing for 52 px
    override = None    # draw everything in one colour (symbol shadows)


def W(large, small):
    return small if Ctx.small else large


def OW():
    """outline width"""
    return W(2.3, 3.4)


def _paint(fill, stroke, sw, extra):
    o = Ctx.override
    a = ''
    if fill is not None:
        a += ' fill="%s"' % (o if (o and fill != 'none') else fill)
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            o if o else stroke, n(sw if sw is not None else OW()))
    return a + extra


def P(d, fill, stroke=INK, sw=None, extra=''):
    return '<path d="%s"%s/>' % (d, _paint(fill, stroke, sw, extra))


def POLY(points, fill, stroke=INK, sw=None, extra=''):
    return '<polygon points="%s"%s/>' % (pts(points), _paint(fill, stroke, sw, extra))


def LINE(points, stroke=INK, sw=None, extra=''):
    return '<polyline points="%s"%s/>' % (pts(points), _paint('none', stroke, sw, extra))


def C(cx, cy, r, fill, stroke=INK, sw=None, extra=''):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (n(cx), n(cy), n(r), _paint(fill, stroke, sw, extra))


def E(cx, cy, rx, ry, fill, stroke=INK, sw=None, extra=''):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        n(cx), n(cy), n(rx), n(ry), _paint(fill, stroke, sw, extra))


def R(x, y, w, h, fill, stroke=INK, sw=None, rx=0, extra=''):
    r = ' rx="%s"' % n(rx) if rx else ''
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
        n(x), n(y), n(w), n(h), r, _paint(fill, stroke, sw, extra))


def rot(points, ang, cx, cy):
    c, s = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def star(cx, cy, ro, ri, k=5, a0=-90):
    out = []
    for i in range(2 * k):
        r = ro if i % 2 == 0 else ri
        a = math.radians(a0 + i * 180.0 / k)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def cubic(p0, p1, p2, p3, steps=12):
    out = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def clip(subject, clipper):
    """Sutherland-Hodgman: clip polygon `subject` by convex polygon `clipper`."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def inter(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(d) < 1e-12:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / d
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))
    # make clipper counter-clockwise in screen coords (so "inside" test holds)
    area = sum(clipper[i][0] * clipper[(i + 1) % len(clipper)][1] - clipper[(i + 1) % len(clipper)][0] * clipper[i][1]
               for i in range(len(clipper)))
    if area < 0:
        clipper = clipper[::-1]
    out = subject
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]
        inp, out = out, []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if inside(e, a, b):
                if not inside(s, a, b):
                    out.append(inter(s, e, a, b))
                out.append(e)
            elif inside(s, a, b):
                out.append(inter(s, e, a, b))
            s = e
    return out


def bands(shape, y0, y1, period, width, fill):
    """horizontal stripes clipped to a convex shape, no outline"""
    out = []
    y = y0
    while y < y1:
        p = clip([(-10, y), (110, y), (110, y + width), (-10, y + width)], shape)
        if len(p) >= 3:
            out.append(POLY(p, fill, None))
        y += period
    return out


def wave_d(x0, x1, y, amp, wl):
    d = 'M%s,%s' % (n(x0), n(y))
    x = x0
    first = True
    while x + wl / 2 <= x1 + 0.01:
        if first:
            d += ' q%s,%s %s,0' % (n(wl / 4), n(-amp * 2), n(wl / 2))
            first = False
        else:
            d += ' t%s,0' % n(wl / 2)
        x += wl / 2
    return d


def svg_doc(body, vb_w, vb_h, w, h, defs=''):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            'width="%s" height="%s" viewBox="0 0 %s %s">\n%s%s\n</svg>\n') % (
        n(w), n(h), n(vb_w), n(vb_h),
        ('<defs>%s</defs>\n' % defs) if defs else '', '\n'.join(body) if isinstance(body, list) else body)


def lingrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (
        n(o), c, (' stop-opacity="%s"' % n(op)) if op is not None else '')
        for o, c, op in [(st + (None,))[:3] for st in stops])
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid, n(x1), n(y1), n(x2), n(y2), s)


def radgrad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = ''.join('<stop offset="%s" stop-color="%s"%s/>' % (
        n(o), c, (' stop-opacity="%s"' % n(op)) if op is not None else '')
        for o, c, op in [(st + (None,))[:3] for st in stops])
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>' % (
        gid, n(cx), n(cy), n(r), n(cx if fx is None else fx), n(cy if fy is None else fy), s)


# ---------------------------------------------------------------- palette

# type: (letter, name, group, face top, face bottom, rim top, rim bottom)
# hues follow the bag-composition chart colours, softened toward papyrus
TYPES = [
    ('A', 'Ujo', 'ujo', '#ee6a55', '#c9392c', '#b3362a', '#7a1c14'),
    ('B', 'Pharaoh', 'main', '#8fd27a', '#5daa4a', '#4a8f3a', '#2a5f22'),
    ('C', 'Nile', 'main', '#9fe6e8', '#5ec6cf', '#3fa3ad', '#1e6b74'),
    ('D', 'Flood', 'main', '#8699f2', '#5468d8', '#4656c0', '#242f86'),
    ('E', 'God', 'main', '#fbe97a', '#efcf3c', '#d2ac25', '#8f710f'),
    ('F', 'Astronomy', 'civ', '#fac3b8', '#f0998c', '#d27d70', '#97463d'),
    ('G', 'Art', 'civ', '#c9cbf7', '#a0a3ea', '#8487d3', '#484b9c'),
    ('H', 'Agriculture', 'civ', '#cff2c0', '#a3de90', '#86c072', '#467e38'),
    ('I', 'Writing', 'civ', '#fbf5c4', '#efe38e', '#d3c262', '#8d7c2e'),
    ('J', 'Religion', 'civ', '#fefcf6', '#ece5d6', '#cfc6b3', '#8a806e'),
    ('K', 'Gold', 'main', '#f9b85a', '#ec8c22', '#d0771a', '#8c4a0c'),
]


def warm(v, d=0):
    v = max(0, min(255, v + d))
    return rgb2hex((v, v * 0.975 + 2, v * 0.93 + 6))


for _i, (_l, _nm, _g) in enumerate([('L', 'Obelisk', 255), ('M', 'Palace', 240), ('N', 'Sphinx', 224),
                                    ('O', 'Pyramid', 208), ('P', 'Fortress', 192),
                                    ('Q', 'Step Pyramid', 176), ('R', 'Temple', 160), ('S', 'Statues', 144)]):
    TYPES.append((_l, _nm, 'mon', warm(_g, 4), warm(_g, -16), warm(_g, -60), warm(_g, -110)))
TYPES += [
    ('T', 'Funeral', 'dis', '#3f7d43', '#1f4f25', None, None),
    ('U', 'Drought', 'dis', '#4a50b8', '#23277a', None, None),
    ('V', 'Unrest', 'dis', '#8a8782', '#595651', None, None),
    ('W', 'Earthquake', 'dis', '#4a423c', '#1e1a17', None, None),
]

STONE = '#ead9b4'      # lit sandstone
STONE_D = '#c3a676'    # shaded sandstone
GOLD = '#f6c443'
GOLD_L = '#ffe27a'
GOLD_D = '#d9961e'
LAPIS = '#2c57a8'
SKIN = '#cf9560'
GREEN = '#3f8f3a'
HAZARD = '#b8372c'

# ---------------------------------------------------------------- emblem


def ujo_emblem(cx, cy, r, ankh=INK, rays=12, ray_fill=GOLD, disc=None):
    """gold rayed sun disc with an ankh inside; r = disc radius"""
    out = []
    ro, ri, hw = r * 1.62, r * 0.9, 180.0 / rays * 0.55
    for i in range(rays):
        a = 360.0 / rays * i - 90
        p = [(cx + ri * math.cos(math.radians(a - hw)), cy + ri * math.sin(math.radians(a - hw))),
             (cx + ro * math.cos(math.radians(a)), cy + ro * math.sin(math.radians(a))),
             (cx + ri * math.cos(math.radians(a + hw)), cy + ri * math.sin(math.radians(a + hw)))]
        out.append(POLY(p, ray_fill))
    out.append(C(cx, cy, r, disc or ray_fill))
    out.append(C(cx, cy, r * 0.8, 'none', '#fff3b8', r * 0.08, ' opacity="0.7"'))
    if ankh:
        k = r / 23.0
        out.append(E(cx, cy - 9 * k, 5.2 * k, 6.8 * k, 'none', ankh, 4.2 * k))
        out.append(R(cx - 11 * k, cy - 2.5 * k, 22 * k, 4.6 * k, ankh, None, rx=1.2 * k))
        out.append(POLY([(cx - 2.4 * k, cy), (cx + 2.4 * k, cy), (cx + 4 * k, cy + 15 * k),
                         (cx - 4 * k, cy + 15 * k)], ankh, None))
    return out


# ---------------------------------------------------------------- symbols
# each returns a list of elements drawn in a 100x100 box, centred near (50,50)


def sym_ujo():
    return ujo_emblem(50, 50, W(22, 23), ankh='#8e2219', rays=12)


def sym_pharaoh():
    o = []
    nemes = ([(50, 14)] + cubic((50, 14), (36, 14), (28, 22), (27, 36))[1:] + [(15, 68), (85, 68)] +
             cubic((73, 36), (72, 22), (64, 14), (50, 14))[:-1])
    o.append(POLY(nemes, GOLD))
    o += bands(nemes, W(19, 20), 68, W(6.5, 9), W(3.2, 4.5), LAPIS)
    o.append(POLY(nemes, 'none'))
    for side in (-1, 1):
        lap = [(50 + side * 14, 44), (50 + side * 22, 66), (50 + side * 20, 86), (50 + side * 10, 86),
               (50 + side * 9, 62)]
        o.append(POLY(lap, GOLD))
        o += bands(lap, 49, 86, W(6.5, 9), W(3.2, 4.5), LAPIS)
        o.append(POLY(lap, 'none'))
    face = 'M37,36 L63,36 C63,55 60,66 50,71 C40,66 37,55 37,36 Z'
    o.append(P(face, SKIN))
    beard = [(46.5, 69), (53.5, 69), (53.5, 82), (50, 85), (46.5, 82)]
    o.append(POLY(beard, GOLD))
    o += bands(beard, 72, 85, W(4.5, 6), W(2, 3), LAPIS)
    o.append(POLY(beard, 'none'))
    o.append(P('M33,38 Q50,29 67,38 L65,43 Q50,36 35,43 Z', GOLD))
    o.append(P('M50,27 C46.5,29 47,34 50,37 C53,34 53.5,29 50,27 Z', GOLD, INK, W(1.6, 2.4)))
    if Ctx.small:
        for s in (-1, 1):
            o.append(P('M%s,49 Q%s,45 %s,49 Q%s,52 %s,49 Z' % (
                n(50 + s * 12), n(50 + s * 7.5), n(50 + s * 2.5), n(50 + s * 7.5), n(50 + s * 12)), INK, INK, 2))
        o.append(P('M46,61 Q50,63 54,61', 'none', '#7a2a1a', 2.4))
    else:
        for s in (-1, 1):
            o.append(P('M%s,43.5 Q%s,40.5 %s,43' % (n(50 + s * 12), n(50 + s * 7), n(50 + s * 2.5)), 'none', INK, 1.6))
            o.append(P('M%s,49 Q%s,45.5 %s,49 Q%s,51.5 %s,49 Z' % (
                n(50 + s * 12.5), n(50 + s * 7.5), n(50 + s * 2.5), n(50 + s * 7.5), n(50 + s * 12.5)), '#fff', INK, 1.4))
            o.append(C(50 + s * 7.3, 48.9, 1.7, INK, None))
        o.append(P('M50,50 L48.5,58 L51.5,58', 'none', '#8a5030', 1.3))
        o.append(P('M46,62.5 Q50,64.5 54,62.5', 'none', '#7a2a1a', 1.8))
    return o


def sym_nile():
    o = []
    stalks = [(33, 36, -8), (50, 24, 0), (67, 36, 8)]
    for x, top, lean in stalks:
        o.append(P('M%s,70 Q%s,%s %s,%s' % (n(x - lean * 0.6), n(x), n((70 + top) / 2), n(x + lean * 0.3), n(top + 10)),
                   'none', INK, W(4.6, 6.2)))
        o.append(P('M%s,70 Q%s,%s %s,%s' % (n(x - lean * 0.6), n(x), n((70 + top) / 2), n(x + lean * 0.3), n(top + 10)),
                   'none', GREEN, W(2.2, 2.8)))
        hx, hy = x + lean * 0.3, top + 10
        fan = 'M%s,%s L%s,%s Q%s,%s %s,%s Z' % (n(hx), n(hy), n(hx - 12 + lean * 0.5), n(hy - 11),
                                                n(hx + lean * 0.6), n(hy - 19), n(hx + 12 + lean * 0.5), n(hy - 11))
        o.append(P(fan, '#67b14e'))
        if not Ctx.small:
            for t in (0.25, 0.5, 0.75):
                ex = hx - 12 + lean * 0.5 + 24 * t
                ey = hy - 11 - 6.5 * math.sin(math.pi * t)
                o.append(LINE([(hx, hy - 1), (ex, ey)], '#2f6b2a', 1.1))
    if Ctx.small:
        o.append(P(wave_d(13, 87, 70, 3.2, 18) + ' V88 H13 Z', '#2a7fb8', INK, 3))
        o.append(P(wave_d(13, 87, 81, 3.2, 18), 'none', '#bdeefa', 4))
    else:
        o.append(P(wave_d(13, 87, 68, 3, 18) + ' V88 H13 Z', '#2f86bf', INK, 2.3))
        o.append(P(wave_d(13, 87, 76, 3, 18), 'none', '#c8f2ff', 3))
        o.append(P(wave_d(13, 87, 84, 3, 18), 'none', '#c8f2ff', 3))
    return o


def sym_flood():
    o = []
    # field with sprouts at the bottom
    o.append(P('M12,74 H88 V88 H12 Z', '#6cad45', INK))
    for i, x in enumerate(range(4, 100, W(9, 13))):
        seg = clip([(x, 76), (x + 3, 76), (x - 6, 88), (x - 9, 88)], [(12, 74), (88, 74), (88, 88), (12, 88)])
        if len(seg) >= 3:
            o.append(POLY(seg, '#3f7f2a', None))
    o.append(P('M12,74 H88 V88 H12 Z', 'none', INK))
    # three crests, each higher: the water is rising
    tops = [60, 50, 38]
    for i, x0 in enumerate((12, 37, 62)):
        h = 76 - tops[i]
        k = h / 26.0

        def q(dx, dy):
            return '%s,%s' % (n(x0 + dx), n(76 - dy * k))
        d = ('M%s C%s %s %s C%s %s %s C%s %s %s C%s %s %s Z' % (
            q(0, 0), q(0, 14), q(8, 26), q(18, 26), q(26, 26), q(28, 18), q(23, 15),
            q(19, 13), q(17, 18), q(20, 20), q(16, 12), q(21, 4), q(26, 0)))
        o.append(P(d, '#e3f5ff' if i % 2 == 0 else '#bfe3fa'))
        if not Ctx.small:
            o.append(P('M%s C%s %s %s' % (q(4, 2), q(4, 12), q(9, 20), q(16, 22)), 'none', '#6fa8e0', 1.6))
    # arrow: rising
    o.append(POLY([(70, 14), (80, 26), (74, 26), (74, 34), (66, 34), (66, 26), (60, 26)], '#ffffff'))
    return o


def sym_god():
    o = []
    o.append(P('M17,37 C30,22 64,20 84,27 L84,33 C64,27 34,29 20,41 Z', INK, INK, W(1.4, 2)))
    o.append(P('M18,51 C32,37 64,35 82,48 C66,60 34,62 18,51 Z', '#fffdf2', INK, W(3.2, 4.4)))
    o.append(LINE([(81, 48), (88, 48)], INK, W(3.2, 4.4)))
    o.append(C(49, 48.5, W(8.5, 9.5), INK, None))
    if not Ctx.small:
        o.append(C(46.5, 45.5, 2.2, '#ffffff', None))
    o.append(P('M36,58 L33,82', 'none', INK, W(5, 6.5)))
    o.append(P('M53,59 C56,74 68,82 74,74 C78,68 71,63 67,68', 'none', INK, W(4, 5.5)))
    return o


def medallion(t, r=34):
    o = [C(49, 49, r, mix(t[3], '#ffffff', 0.6), t[5], W(2, 2.8))]
    if not Ctx.small:
        o.append(C(49, 49, r - 3.5, 'none', t[5], 0.9, ' opacity="0.55"'))
    return o


def crescent(cx, cy, r, dx, dy, r2, fill):
    # outer circle (cx,cy,r) minus circle (cx+dx,cy+dy,r2)
    d2 = math.hypot(dx, dy)
    a = (r * r - r2 * r2 + d2 * d2) / (2 * d2)
    h = math.sqrt(max(0.0, r * r - a * a))
    ux, uy = dx / d2, dy / d2
    mx, my = cx + a * ux, cy + a * uy
    p1 = (mx - h * uy, my + h * ux)
    p2 = (mx + h * uy, my - h * ux)
    d = 'M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 0 0 %s,%s Z' % (
        n(p1[0]), n(p1[1]), n(r), n(r), n(p2[0]), n(p2[1]), n(r2), n(r2), n(p1[0]), n(p1[1]))
    return P(d, fill)


def sym_astronomy(t):
    o = medallion(t)
    o.append(C(50, 50, 27, '#223170', INK, W(2.3, 3)))
    if Ctx.small:
        o.append(crescent(42, 45, 12, 6, -4, 10.5, GOLD_L))
        o.append(POLY(star(61, 58, 10, 4.2), GOLD_L, INK, 2.4))
        o.append(POLY(star(62, 37, 5.5, 2.4), GOLD_L, INK, 2))
    else:
        o.append(crescent(41, 45, 11, 5.5, -3.5, 9.5, GOLD_L))
        o.append(POLY(star(61, 58, 9, 3.8), GOLD_L, INK, 1.6))
        o.append(POLY(star(62, 37, 5, 2.1), GOLD_L, INK, 1.2))
        o.append(POLY(star(41, 66, 4, 1.7), GOLD_L, INK, 1.1))
        for x, y in ((52, 33), (70, 48), (33, 57), (50, 70)):
            o.append(C(x, y, 1.1, '#fff6c8', None))
    return o


def vase_side(c):
    right = ([(c + 12, 20), (c + 12, 25), (c + 7, 27)] +
             cubic((c + 7, 32), (c + 21, 36), (c + 22, 49), (c + 20, 58)) +
             cubic((c + 20, 58), (c + 18, 68), (c + 12, 74), (c + 8, 78))[1:] + [(c + 11, 83)])
    return right


def sym_art(t):
    o = medallion(t)
    c = 46
    right = vase_side(c)
    left = [(2 * c - x, y) for x, y in right]
    shape = right + left[::-1]
    # handles
    for s in (-1, 1):
        o.append(P('M%s,31 C%s,30 %s,40 %s,44' % (n(c + s * 7), n(c + s * 19), n(c + s * 21), n(c + s * 19)),
                   'none', INK, W(5, 6.5)))
        o.append(P('M%s,31 C%s,30 %s,40 %s,44' % (n(c + s * 7), n(c + s * 19), n(c + s * 21), n(c + s * 19)),
                   'none', '#b85a33', W(2, 2.2)))
    o.append(POLY(shape, '#c8673c'))
    body = [p for p in shape if p[1] >= 34 and p[1] <= 76]
    o += bands(body, 42, 43, 10, W(2.6, 3.4), INK)
    # zigzag band
    zz = []
    for i in range(9):
        x = c - 16 + i * 4
        zz.append((x, 52 if i % 2 == 0 else 46))
    o.append(LINE(zz, CREAM, W(2.4, 3.4)))
    if not Ctx.small:
        o += bands(body, 56, 57, 10, 2, INK)
        for x in (c - 10, c - 5, c, c + 5, c + 10):
            o.append(C(x, 63, 1.4, CREAM, None))
        o.append(LINE([(c - 6, 23), (c + 6, 23)], '#e39a6a', 1.2))
    o.append(POLY(shape, 'none'))
    # brush leaning at the right
    o.append(LINE([(64, 84), (76, 32)], INK, W(5, 6.5)))
    o.append(LINE([(64, 84), (76, 32)], '#a0712f', W(2.2, 2.6)))
    o.append(P('M76,32 C73,28 75,21 79,16 C81,22 81,28 78,33 Z', LAPIS, INK, W(1.8, 2.6)))
    return o


def sym_agriculture(t):
    o = medallion(t)
    bx, by = 50, 60
    angs = [-30, -15, 0, 15, 30] if not Ctx.small else [-26, 0, 26]
    for a in angs:
        tip = rot([(bx, by - 34)], a, bx, by)[0]
        o.append(LINE([(bx, by), tip], '#8a6a22', W(2.2, 3)))
    for a in angs:
        ln = 31 if a else 35
        cx_, cy_ = rot([(bx, by - ln)], a, bx, by)[0]
        o.append('<g transform="rotate(%s %s %s)">' % (n(a), n(cx_), n(cy_)))
        o.append(E(cx_, cy_, W(4.6, 5.6), W(9.5, 10), GOLD))
        if not Ctx.small:
            for dy in (-5, -1, 3):
                o.append(P('M%s,%s l3.2,3 l3.2,-3' % (n(cx_ - 3.2), n(cy_ + dy)), 'none', '#9a6a12', 1.1))
            o.append(LINE([(cx_, cy_ - 9), (cx_, cy_ - 16)], '#9a6a12', 1))
        o.append('</g>')
    for dx in (-12, -6, 0, 6, 12):
        o.append(LINE([(bx + dx * 0.2, by), (bx + dx, 84)], '#8a6a22', W(2.4, 3.2)))
    o.append(R(42, 58, 16, 7, '#c0552c', INK, W(1.8, 2.6), rx=2))
    return o


def sym_writing(t):
    o = medallion(t)
    o.append(R(26, 27, 48, 44, '#fffaf0', INK, W(2.2, 3)))
    for x in (19, 71):
        o.append(R(x, 23, 10, 52, '#e8cf95', INK, W(2.2, 3), rx=4))
        if not Ctx.small:
            o.append(LINE([(x + 3, 27), (x + 3, 71)], '#fff3d0', 1.4))
    ink = INK
    if Ctx.small:
        o.append(LINE([(32, 36), (36, 33), (40, 36), (44, 33), (48, 36)], ink, 3))
        o.append(C(60, 35, 4, 'none', ink, 3))
        o.append(P('M32,52 A7,7 0 0 1 46,52 Z', ink, ink, 2))
        o.append(R(52, 47, 14, 4, ink, None))
        o.append(R(32, 60, 20, 4, ink, None))
        o.append(C(61, 61, 3, ink, None))
    else:
        o.append(LINE([(31, 35), (34, 32), (37, 35), (40, 32), (43, 35), (46, 32)], ink, 1.8))
        o.append(C(55, 34, 3.2, 'none', ink, 1.6))
        o.append(C(55, 34, 0.9, ink, None))
        o.append(P('M63,37 q1,-6 4,-6 q3,0 2,3 l2,1 l-2,1 q2,1 0,2 Z', ink, None))  # small bird
        o.append(P('M31,48 A6,6 0 0 1 43,48 Z', ink, None))
        o.append(E(52, 45, 4, 2.2, 'none', ink, 1.4))
        o.append(C(52, 45, 1, ink, None))
        o.append(LINE([(60, 42), (60, 49)], ink, 1.6))
        o.append(LINE([(64, 42), (64, 49)], ink, 1.6))
        o.append(R(31, 55, 14, 3, ink, None))
        o.append(P('M50,61 C50,55 54,53 56,53 C55,57 53,60 50,61 Z', ink, None))  # feather
        o.append(E(64, 57, 1.8, 2.4, 'none', ink, 1.4))
        o.append(R(61.5, 59.5, 5, 1.4, ink, None))
        o.append(LINE([(64, 61), (64, 65)], ink, 1.6))
        o.append(LINE([(31, 64), (46, 64)], ink, 1.2))
    # reed pen
    o.append(LINE([(56, 88), (84, 58)], INK, W(5.2, 6.5)))
    o.append(LINE([(56, 88), (84, 58)], '#b4572c', W(2.6, 3)))
    o.append(POLY([(54, 90), (56.4, 84.4), (59.5, 87.4)], INK, INK, 1))
    return o


def sym_religion(t):
    o = medallion(t)
    # flames on stands
    for x in (25, 75):
        o.append(LINE([(x, 82), (x, 66)], INK, W(2.6, 3.4)))
        o.append(P('M%s,62 Q%s,70 %s,62 Z' % (n(x - 7), n(x), n(x + 7)), '#9a6a3a', INK, W(1.8, 2.6)))
        o.append(P('M%s,61 C%s,56 %s,53 %s,46 C%s,51 %s,55 %s,61 Z' % (
            n(x - 4), n(x - 5), n(x - 1), n(x), n(x + 3), n(x + 5), n(x + 4)), '#f08a24', INK, W(1.5, 2.3)))
        if not Ctx.small:
            o.append(P('M%s,60 C%s,57 %s,55 %s,52 C%s,55 %s,57 %s,60 Z' % (
                n(x - 2), n(x - 2), n(x - 0.5), n(x), n(x + 1), n(x + 2), n(x + 2)), '#ffd54a', None))
    # altar
    o.append(R(33, 73, 34, 11, STONE, INK, W(2, 2.8)))
    o.append(R(30, 69, 40, 5, '#d8c29a', INK, W(2, 2.8), rx=1))
    if not Ctx.small:
        o.append(LINE([(36, 78), (64, 78)], STONE_D, 1.2))
    # ankh
    lw = W(5.6, 6.6)
    o.append(E(50, 29, 8.2, 10.5, 'none', INK, lw + 2 * OW()))
    o.append(R(35, 40, 30, 7, GOLD, INK, W(2, 2.8), rx=1.5))
    o.append(POLY([(46, 47), (54, 47), (57, 69), (43, 69)], GOLD, INK, W(2, 2.8)))
    o.append(E(50, 29, 8.2, 10.5, 'none', GOLD, lw))
    return o


def ingot(cx, cy, w=26, h=13):
    tw = w * 0.7
    top = [(cx - tw / 2, cy - h / 2), (cx + tw / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)]
    o = [POLY(top, GOLD)]
    o.append(POLY([(cx - tw / 2 + 1.5, cy - h / 2 + 1.5), (cx + tw / 2 - 1.5, cy - h / 2 + 1.5),
                   (cx + tw / 2 - 3, cy - h / 2 + 4.5), (cx - tw / 2 + 3, cy - h / 2 + 4.5)], GOLD_L, None))
    if not Ctx.small:
        o.append(POLY([(cx + tw / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx + w / 2 - 4, cy + h / 2)], GOLD_D, None))
    o.append(POLY(top, 'none'))
    return o


def sym_gold():
    o = []
    o.append(E(50, 80, 34, 5, '#000000', None, extra=' opacity="0.15"'))
    o += ingot(36, 71)
    o += ingot(64, 71)
    o += ingot(50, 56)
    o += ingot(50, 41, 22, 12) if not Ctx.small else []
    if Ctx.small:
        o.append(POLY(star(50, 35, 10, 3, 4), '#fffbe0', INK, 2))
        o.append(POLY(star(72, 38, 7, 2, 4), '#fffbe0', INK, 2))
    else:
        o.append(POLY(star(72, 30, 8, 2.4, 4), '#fffbe0', INK, 1.4))
        o.append(POLY(star(27, 42, 5, 1.6, 4), '#fffbe0', INK, 1.2))
    return o


# ---- monuments ---------------------------------------------------------


def sym_obelisk():
    o = []
    o.append(R(35, 78, 30, 8, STONE_D, INK, rx=1))
    o.append(POLY([(44, 28), (56, 28), (59, 78), (41, 78)], STONE))
    o.append(POLY([(50, 28), (56, 28), (59, 78), (50, 78)], STONE_D, None))
    o.append(POLY([(44, 28), (56, 28), (59, 78), (41, 78)], 'none'))
    o.append(POLY([(44, 28), (50, 14), (56, 28)], GOLD))
    o.append(POLY([(50, 14), (56, 28), (50, 28)], GOLD_D, None))
    o.append(POLY([(44, 28), (50, 14), (56, 28)], 'none'))
    if not Ctx.small:
        for i, y in enumerate(range(36, 72, 8)):
            if i % 2:
                o.append(C(47, y + 1, 1.6, 'none', '#7a6546', 1))
            else:
                o.append(LINE([(45, y), (49, y)], '#7a6546', 1.2))
                o.append(LINE([(45.5, y + 3), (48.5, y + 3)], '#7a6546', 1.2))
    return o


def sym_palace():
    o = []
    # wings
    o.append(R(14, 46, 72, 34, STONE))
    o.append(R(12, 41, 76, 6, '#d8c29a', rx=1))
    # central block
    o.append(R(36, 30, 28, 50, STONE))
    o.append(R(56, 31.2, 6.8, 47.6, STONE_D, None))
    o.append(R(36, 30, 28, 50, 'none'))
    o.append(R(33, 25, 34, 6, '#d8c29a', rx=1))
    # door
    o.append(R(44, 56, 12, 24, '#5a3a22'))
    if not Ctx.small:
        o.append(LINE([(50, 57), (50, 79)], '#8a6040', 1))
        o.append(R(42, 53, 16, 3, GOLD, INK, 1.2))
    # windows
    for x in (19, 27, 67, 75):
        o.append(R(x, 53, 5, W(8, 9), '#5a3a22', INK, W(1.2, 2)))
    if not Ctx.small:
        for x in (19, 27, 67, 75):
            o.append(R(x, 67, 5, 6, '#5a3a22', INK, 1.2))
        o.append(R(40, 36, 5, 7, '#5a3a22', INK, 1.2))
        o.append(R(55, 36, 5, 7, '#5a3a22', INK, 1.2))
    # flag masts with pennants
    for x, s in ((31, -1), (69, 1)):
        o.append(LINE([(x, 44), (x, 14)], INK, W(2, 2.8)))
        o.append(POLY([(x, 15), (x + s * 11, 18), (x, 22)], '#c0392b', INK, W(1.4, 2)))
    return o


def sym_sphinx():
    o = []
    o.append(R(10, 79, 80, 7, STONE_D, INK, rx=1))
    body = ('M13,79 L13,73 Q13,70 17,70 L32,70 L34,60 Q36,54 44,53 L50,54 Q58,50 70,52 '
            'Q81,54 84,64 L87,72 Q89,76 87,79 Z')
    o.append(P(body, STONE))
    if not Ctx.small:
        o.append(P('M60,79 Q58,70 66,66 Q74,64 76,70 L76,79', 'none', '#a88a5a', 1.4))
        o.append(P('M87,76 Q93,72 90,64', 'none', INK, 1.8))
        o.append(LINE([(18, 74), (31, 74)], '#a88a5a', 1.2))
    # head with nemes, facing left
    nemes = 'M28,40 Q28,26 40,25 Q50,25 51,36 L54,58 L42,60 L40,50 Q33,51 30,48 Z'
    o.append(P(nemes, GOLD))
    nm = [(40, 25), (50, 26), (51, 36), (54, 58), (42, 60), (40, 50), (30, 47), (28, 40), (30, 30)]
    o += bands(nm, 30, 60, W(6, 8), W(2.6, 3.6), LAPIS)
    o.append(P(nemes, 'none'))
    face = 'M29,35 L40,35 L41,50 Q37,53 33,52 L32,48 L29,46 L30,43 L28,41 Z'
    o.append(P(face, STONE))
    o.append(E(34, 40, W(1.8, 2.2), W(1.3, 1.8), INK, None))
    o.append(P('M28,34.5 Q36,31 41.5,34', 'none', GOLD_D, W(1.6, 2.2)))
    return o


def sym_pyramid():
    o = []
    apex = (54, 16)
    o.append(POLY([apex, (12, 80), (64, 84)], STONE))
    o.append(POLY([apex, (64, 84), (90, 74)], STONE_D))
    if not Ctx.small:
        for t in (0.3, 0.5, 0.7, 0.88):
            a = (apex[0] + (12 - apex[0]) * t, apex[1] + (80 - apex[1]) * t)
            b = (apex[0] + (64 - apex[0]) * t, apex[1] + (84 - apex[1]) * t)
            c = (apex[0] + (90 - apex[0]) * t, apex[1] + (74 - apex[1]) * t)
            o.append(LINE([a, b], '#b89a66', 0.9))
            o.append(LINE([b, c], '#9c7f52', 0.9))
    t = 0.2
    a = (apex[0] + (12 - apex[0]) * t, apex[1] + (80 - apex[1]) * t)
    b = (apex[0] + (64 - apex[0]) * t, apex[1] + (84 - apex[1]) * t)
    c = (apex[0] + (90 - apex[0]) * t, apex[1] + (74 - apex[1]) * t)
    o.append(POLY([apex, a, b], GOLD, INK, W(1.6, 2.4)))
    o.append(POLY([apex, b, c], GOLD_D, INK, W(1.6, 2.4)))
    o.append(POLY([apex, (12, 80), (64, 84), (90, 74)], 'none'))
    return o


def sym_fortress():
    o = []

    def crenel(x0, x1, y, m, gap, fill):
        out = []
        x = x0
        while x + m <= x1 + 0.01:
            out.append(R(x, y - 5.5, m, 6.5, fill))
            x += m + gap
        return out
    # curtain wall
    o += crenel(32, 68, 47, 6, 4, STONE)
    o.append(R(30, 46, 40, 34, STONE))
    # towers
    for x in (14, 68):
        o += crenel(x - 1, x + 19, 35, 5.3, 2.5, STONE)
        o.append(R(x, 34, 18, 46, STONE))
        o.append(R(x + 12, 35.2, 4.8, 43.6, STONE_D, None))
        o.append(R(x, 34, 18, 46, 'none'))
        o.append(R(x + 6, 45, 6, W(8, 9), '#4a3222', INK, W(1.2, 2), rx=3))
    # gate
    o.append(P('M41,80 V64 A9,9 0 0 1 59,64 V80 Z', '#4a3222'))
    if not Ctx.small:
        for x in (45, 50, 55):
            o.append(LINE([(x, 58), (x, 80)], '#8a6a4a', 1.1))
        o.append(LINE([(41.5, 68), (58.5, 68)], '#8a6a4a', 1.1))
        o.append(LINE([(32, 56), (40, 56)], '#b89a66', 0.9))
        o.append(LINE([(60, 56), (68, 56)], '#b89a66', 0.9))
    return o


def sym_step_pyramid():
    o = []
    tiers = [(12, 88, 72, 82), (19, 81, 62, 72), (26, 74, 52, 62), (33, 67, 42, 52), (40, 60, 32, 42)]
    if not Ctx.small:
        tiers.append((45, 55, 24, 32))
    else:
        tiers[-1] = (40, 60, 30, 42)
    for x0, x1, y0, y1 in tiers:
        o.append(R(x0, y0, x1 - x0, y1 - y0, STONE))
        sh = (x1 - x0) * 0.3
        o.append(R(x1 - sh, y0 + OW() / 2, sh - OW() / 2, y1 - y0 - OW(), STONE_D, None))
        o.append(LINE([(x0 + OW() / 2 + 0.3, y0 + 2), (x1 - sh, y0 + 2)], '#fff6e0', W(1.2, 1.6), ' opacity="0.8"'))
        o.append(R(x0, y0, x1 - x0, y1 - y0, 'none'))
    o.append(R(46, 74, 8, 8, '#4a3222', INK, W(1.4, 2)))
    return o


def sym_temple():
    o = []
    o.append(R(13, 78, 74, 7, STONE_D, INK, rx=1))
    xs = [22, 39, 56, 73] if True else []
    for x in xs:
        w = 9
        o.append(R(x - w / 2, 40, w, 38, STONE))
        o.append(R(x + 0.8, 41.2, w / 2 - 2, 35.6, STONE_D, None))
        o.append(R(x - w / 2, 40, w, 38, 'none'))
        o.append(P('M%s,40 L%s,34 L%s,34 L%s,40 Z' % (n(x - w / 2), n(x - 7.5), n(x + 7.5), n(x + w / 2)),
                   '#d8c29a', INK, W(1.8, 2.6)))
        if not Ctx.small:
            o.append(LINE([(x - 2, 45), (x - 2, 74)], '#b89a66', 0.9))
    o.append(R(14, 27, 72, 7, STONE))
    o.append(P('M11,27 L14,20 L86,20 L89,27 Z', '#d8c29a'))
    # small winged sun on the cornice
    o.append(C(50, 23.5, W(2.6, 3), GOLD, INK, W(1.2, 1.6)))
    if not Ctx.small:
        o.append(P('M46,23.5 Q40,21 36,23.5 Q40,25 46,24.5 Z M54,23.5 Q60,21 64,23.5 Q60,25 54,24.5 Z',
                   LAPIS, None))
        o.append(LINE([(16, 30.5), (84, 30.5)], '#b89a66', 0.9))
    return o


def statue(cx, s, stride=True):
    """standing figure on a base; s=+1 faces right, -1 faces left"""
    o = []
    o.append(R(cx - 12, 79, 24, 7, STONE_D, INK, rx=1))
    legs = [(cx - s * 2, 60), (cx - s * 6, 79), (cx - s * 1, 79), (cx + s * 0.5, 64),
            (cx + s * 3, 79), (cx + s * 9, 79), (cx + s * 4, 60)]
    o.append(POLY(legs, STONE))
    # torso and arms
    o.append(POLY([(cx - 10, 31), (cx + 10, 31), (cx + 6, 52), (cx - 6, 52)], STONE))
    for side in (-1, 1):
        o.append(POLY([(cx + side * 10, 31), (cx + side * 12, 36), (cx + side * 10.5, 55),
                       (cx + side * 8, 55), (cx + side * 7.5, 40)], STONE))
    # kilt
    o.append(POLY([(cx - 7, 50), (cx + 7, 50), (cx + 8 + s * 3, 62), (cx - 8, 62)], '#fbf5e6'))
    if not Ctx.small:
        o.append(LINE([(cx + s * 1, 52), (cx + s * 5, 61)], '#b89a66', 0.9))
    # head with nemes, seen from the front
    nem = [(cx - 7.5, 22), (cx - 6, 14.5), (cx, 11.5), (cx + 6, 14.5), (cx + 7.5, 22), (cx + 10.5, 34),
           (cx - 10.5, 34)]
    o.append(POLY(nem, GOLD))
    o += bands(nem, W(16, 17), 34, W(4, 6), W(1.8, 2.8), LAPIS)
    o.append(POLY(nem, 'none'))
    o.append(E(cx, 24, 4.6, 6.2, STONE, INK, W(1.6, 2.2)))
    o.append(P('M%s,19.5 Q%s,16.5 %s,19.5' % (n(cx - 5.5), n(cx), n(cx + 5.5)), 'none', GOLD_D, W(1.6, 2.2)))
    if not Ctx.small:
        o.append(C(cx - 1.8, 23, 0.8, INK, None))
        o.append(C(cx + 1.8, 23, 0.8, INK, None))
    return o


def sym_statues():
    return statue(31, 1) + statue(69, -1)


# ---- disasters ---------------------------------------------------------


def sym_funeral():
    o = []
    shape = ('M50,12 C61,12 66,20 66,30 L66,40 Q69,44 68,52 C67,64 62,74 60,80 L61,87 L39,87 L40,80 '
             'C38,74 33,64 32,52 Q31,44 34,40 L34,30 C34,20 39,12 50,12 Z')
    o.append(P(shape, '#d9a740'))
    # wig lappets
    for s in (-1, 1):
        o.append(P('M%s,22 C%s,28 %s,36 %s,46 L%s,46 L%s,30 Z' % (
            n(50 + s * 10), n(50 + s * 15), n(50 + s * 16), n(50 + s * 16), n(50 + s * 10), n(50 + s * 9)),
            LAPIS, INK, W(1.4, 2)))
    o.append(E(50, 30, 7.5, 10, '#e8c070', INK, W(1.6, 2.2)))
    o.append(E(47, 29, W(1.6, 2), 1.1, INK, None))
    o.append(E(53, 29, W(1.6, 2), 1.1, INK, None))
    o.append(R(48.3, 39, 3.4, 6, '#6a4a1a', None, rx=1))
    # crossed arms
    o.append(P('M37,50 L63,60 L61,64 L37,55 Z', '#e8c070', INK, W(1.4, 2)))
    o.append(P('M63,50 L37,60 L39,64 L63,55 Z', '#e8c070', INK, W(1.4, 2)))
    ys = (70, 77) if Ctx.small else (68, 73, 78)
    for y in ys:
        o.append(LINE([(37 + (y - 66) * 0.2, y), (63 - (y - 66) * 0.2, y)], LAPIS, W(2, 2.6)))
    if not Ctx.small:
        o.append(LINE([(50, 66), (50, 85)], LAPIS, 1.6))
    o.append(P(shape, 'none'))
    return o


def sym_drought():
    o = []
    for i in range(12):
        a = i * 30
        ln = 22 if i % 2 == 0 else 16
        p = rot([(50 - 3.2, 30), (50, 30 - ln), (50 + 3.2, 30)], a, 50, 30)
        p = [(x, y) for x, y in p]
        p[0] = rot([(50 - 3.2, 30 - 11)], a, 50, 30)[0]
        p[2] = rot([(50 + 3.2, 30 - 11)], a, 50, 30)[0]
        o.append(POLY(p, '#ffb02e', INK, W(1.4, 2)))
    o.append(C(50, 30, 11, '#ff7a1a', INK, W(2, 2.8)))
    o.append(C(50, 30, 7, '#ffc04a', None))
    ground = [(11, 58), (89, 58), (89, 88), (11, 88)]
    o.append(P('M11,60 Q50,55 89,60 L89,88 L11,88 Z', '#d9a35a'))
    cracks = [[(22, 58), (26, 66), (22, 74), (27, 87)], [(26, 66), (38, 70), (46, 64), (50, 57)],
              [(38, 70), (40, 80), (34, 88)], [(46, 64), (58, 72), (62, 82), (60, 88)],
              [(58, 72), (70, 66), (76, 57)], [(70, 66), (80, 76), (89, 74)], [(62, 82), (74, 84)]]
    if Ctx.small:
        cracks = cracks[:2] + cracks[3:5]
    for c in cracks:
        o.append(LINE(c, '#4a2a10', W(2, 3)))
    if not Ctx.small:
        o.append(LINE([(15, 80), (16, 72), (13, 68)], '#7a5a2a', 1.3))
        o.append(LINE([(16, 74), (19, 71)], '#7a5a2a', 1.1))
    o.append(P('M11,60 Q50,55 89,60 L89,88 L11,88 Z', 'none', INK))
    return o


def sym_unrest():
    o = []
    # broken spear behind
    o.append(LINE([(16, 86), (38, 58)], INK, W(5.4, 6.6)))
    o.append(LINE([(16, 86), (38, 58)], '#b5823e', W(2.6, 3)))
    o.append(POLY([(38, 58), (41, 51), (40.2, 57), (43, 55), (40, 60)], '#b5823e', INK, W(1.2, 1.8)))
    o.append(LINE([(62, 38), (78, 20)], INK, W(5.4, 6.6)))
    o.append(LINE([(62, 38), (78, 20)], '#b5823e', W(2.6, 3)))
    o.append(POLY([(78, 20), (77, 12), (86, 12), (86, 20), (80, 24)], '#d8d8d8', INK, W(1.6, 2.4)))
    # raised fist
    o.append(P('M40,88 L41,64 L61,64 L62,88 Z', SKIN))
    for i in range(4):
        x = 34 + i * 8
        o.append(R(x, 30, 8.5, 21, SKIN, INK, W(2, 2.8), rx=4))
    o.append(P('M34,40 L66,40 L67,60 Q64,68 50,68 Q37,68 35,60 Z', SKIN))
    o.append(P('M35,50 Q48,46 60,51 Q61,56 57,57 Q47,55 36,57 Z', '#b97a45', INK, W(1.8, 2.6)))
    if not Ctx.small:
        for i in range(1, 4):
            o.append(LINE([(34 + i * 8 + 0.2, 40), (34 + i * 8 + 0.4, 46)], '#8a5530', 1.2))
    return o


def sym_earthquake():
    o = []
    left = [(10, 60), (42, 56), (47, 63), (42, 72), (48, 79), (44, 88), (10, 88)]
    right = [(54, 52), (90, 56), (90, 88), (51, 88), (55, 80), (49, 72), (54, 64)]
    o.append(POLY(right, '#c8975a'))
    o.append(POLY(left, '#dcae6e'))
    o.append(POLY([(42, 56), (54, 52), (54, 64), (49, 72), (55, 80), (51, 88), (44, 88), (48, 79), (42, 72), (47, 63)],
                  '#ff6a1a', INK, W(1.4, 2)))
    o.append(LINE([(46, 58), (51, 63), (45, 72), (51, 80), (47, 87)], '#ffd54a', W(2, 2.6)))
    if not Ctx.small:
        o.append(LINE([(14, 70), (30, 68)], '#a87a3e', 1.1))
        o.append(LINE([(62, 70), (84, 72)], '#9a6a32', 1.1))
    # crack bolt from the sky
    bolt = [(56, 10), (40, 30), (50, 31), (38, 50), (60, 26), (50, 25), (62, 10)]
    o.append(POLY(bolt, '#fff0a0', INK, W(1.8, 2.6)))
    # tumbling rocks
    o.append(POLY([(20, 36), (28, 33), (30, 40), (23, 43)], '#b08050', INK, W(1.6, 2.2)))
    o.append(POLY([(72, 34), (78, 36), (76, 42), (70, 40)], '#b08050', INK, W(1.6, 2.2)))
    if not Ctx.small:
        o.append(LINE([(19, 30), (16, 26)], '#fff0a0', 1.4))
        o.append(LINE([(80, 30), (84, 27)], '#fff0a0', 1.4))
    return o


SYMS = [sym_ujo, sym_pharaoh, sym_nile, sym_flood, sym_god, sym_astronomy, sym_art, sym_agriculture,
        sym_writing, sym_religion, sym_gold, sym_obelisk, sym_palace, sym_sphinx, sym_pyramid, sym_fortress,
        sym_step_pyramid, sym_temple, sym_statues, sym_funeral, sym_drought, sym_unrest, sym_earthquake]


def symbol(k):
    f = SYMS[k]
    t = TYPES[k]
    return f(t) if f.__code__.co_argcount else f()


# ---------------------------------------------------------------- tile frame

def rrect_d(x, y, w, h, r):
    return ('M%s,%s H%s Q%s,%s %s,%s V%s Q%s,%s %s,%s H%s Q%s,%s %s,%s V%s Q%s,%s %s,%s Z' % (
        n(x + r), n(y), n(x + w - r), n(x + w), n(y), n(x + w), n(y + r), n(y + h - r), n(x + w), n(y + h),
        n(x + w - r), n(y + h), n(x + r), n(x), n(y + h), n(x), n(y + h - r), n(y + r), n(x), n(y), n(x + r), n(y)))


def hazard_rim(x, y, w, h, band, r):
    """diagonal warning stripes on the four straight sides of the rim"""
    o = []
    sides = [[(x + r, y), (x + w - r, y), (x + w - r, y + band), (x + r, y + band)],
             [(x + r, y + h - band), (x + w - r, y + h - band), (x + w - r, y + h), (x + r, y + h)],
             [(x, y + r), (x + band, y + r), (x + band, y + h - r), (x, y + h - r)],
             [(x + w - band, y + r), (x + w, y + r), (x + w, y + h - r), (x + w - band, y + h - r)]]
    step = 8.0
    for s in sides:
        c = -120.0
        while c < 220:
            stripe = [(c, -10), (c + step / 2, -10), (c + step / 2 + 120, 110), (c + 120, 110)]
            p = clip(stripe, s)
            if len(p) >= 3:
                o.append(POLY(p, HAZARD, None))
            c += step
    return o


def tile_parts(k, uid, small, ghost=False):
    """returns (defs, elements) for tile type k in a 100x100 box"""
    Ctx.small = small
    t = TYPES[k]
    g = t[2]
    defs = ''
    o = []
    if g == 'dis':
        face_top, face_bot = t[3], t[4]
        rim_top, rim_bot = '#3a2c22', '#140e0a'
    else:
        face_top, face_bot, rim_top, rim_bot = t[3], t[4], t[5], t[6]
    if ghost:
        o.append(P(rrect_d(6, 6, 88, 88, 9), mix(face_top, face_bot, 0.5), rim_bot, 3))
    else:
        defs += lingrad(uid + 'r', [(0, rim_top), (1, rim_bot)])
        defs += lingrad(uid + 'f', [(0, face_top), (1, face_bot)])
        o.append(R(3.5, 5, 94, 94, '#000000', None, rx=12, extra=' opacity="0.3"'))
        o.append(R(2, 2, 94, 94, 'url(#%sr)' % uid, None, rx=12))
        if g == 'dis':
            o += hazard_rim(2, 2, 94, 94, 7, 12)
        o.append(P('M3.5,15 Q3.5,3.5 15,3.5 H83 Q94.5,3.5 94.5,15', 'none', '#ffffff', 1.6,
                   ' opacity="0.45"'))
        inset = 9 if g == 'dis' else 8
        o.append(R(inset, inset, 98 - 2 * inset, 98 - 2 * inset, 'url(#%sf)' % uid, mix(rim_bot, '#000000', 0.2),
                   1.2, rx=7))
        if g == 'mon':
            o.append(P('M9,71 Q49,67 89,71 V83 Q89,89 83,89 H15 Q9,89 9,83 Z',
                       mix(face_bot, '#a08458', 0.45), None))
        o.append(P('M10,20 Q10,10 20,10 H78 Q88,10 88,20', 'none', '#ffffff', 1.2, ' opacity="0.35"'))
    sym = symbol(k)
    if not ghost:
        Ctx.override = mix(face_bot, '#000000', 0.35)
        shadow = symbol(k)
        Ctx.override = None
        o.append('<g transform="translate(0.4,1.2)">' + ''.join(shadow) + '</g>')
    o.append('<g transform="translate(-1,-1)">' + ''.join(sym) + '</g>')
    Ctx.small = False
    return defs, o


def tile_svg(k, small, px):
    defs, o = tile_parts(k, 't', small)
    return svg_doc(o, 100, 100, px, px, defs)


# ---------------------------------------------------------------- suns


def sun_parts(uid, small, ghost=False):
    o = []
    defs = ''
    if ghost:
        o.append(P(rrect_d(6, 6, 88, 88, 9), '#f7d870', '#b07a10', 3))
        for i in range(8):
            p = rot([(49, 49 - 31), (49, 49 - 41)], i * 45 + 22.5, 49, 49)
            o.append(LINE(p, '#d9a020', 4))
        o.append(C(49, 49, 27, '#fff3c4', '#d9a020', 3))
        return defs, o
    defs += lingrad(uid + 'r', [(0, '#f3bd3a'), (1, '#a8690c')])
    defs += radgrad(uid + 'f', [(0, '#fff9dc'), (0.55, '#ffeaa0'), (1, '#f6c54c')])
    o.append(R(3.5, 5, 94, 94, '#000000', None, rx=12, extra=' opacity="0.3"'))
    o.append(R(2, 2, 94, 94, 'url(#%sr)' % uid, None, rx=12))
    o.append(P('M3.5,15 Q3.5,3.5 15,3.5 H83 Q94.5,3.5 94.5,15', 'none', '#ffffff', 1.6, ' opacity="0.5"'))
    o.append(R(8, 8, 82, 82, 'url(#%sf)' % uid, '#8a560a', 1.2, rx=7))
    rays = 16
    for i in range(rays):
        a = 360.0 / rays * i + 11.25
        ln = 44 if i % 2 == 0 else 41
        p = rot([(49 - 4.2, 49 - 33), (49, 49 - ln), (49 + 4.2, 49 - 33)], a, 49, 49)
        o.append(POLY(p, '#f0b232', '#c98a16', 1))
    defs += radgrad(uid + 'd', [(0, '#fffcee'), (0.75, '#fff6d8'), (1, '#ffeab4')])
    o.append(C(49, 49, 34, 'url(#%sd)' % uid, '#e0a93a', W(1.6, 2.2)))
    o.append(C(49, 49, 31, 'none', '#f3d489', 1, ' opacity="0.8"'))
    return defs, o


def sun_svg(small, px):
    Ctx.small = small
    defs, o = sun_parts('s', small)
    Ctx.small = False
    return svg_doc(o, 100, 100, px, px, defs)


# ---------------------------------------------------------------- misc pictures


def track_svg():
    # 72x72; the program draws 15x15 dots in a downward triangle on top of this
    defs = lingrad('tb', [(0, '#f4e2b4'), (1, '#d8b878')])
    defs += lingrad('tt', [(0, '#c9502f', 0.16), (1, '#8e2219', 0.28)])
    o = []
    o.append(R(1.5, 2.5, 70, 70, '#000000', None, rx=9, extra=' opacity="0.25"'))
    o.append(R(0.5, 0.5, 70, 70, 'url(#tb)', '#8a6530', 1, rx=9))
    o.append(P('M2,10 Q2,2 10,2 H61 Q69,2 69,10', 'none', '#ffffff', 1, ' opacity="0.5"'))
    # inverted triangle bed under the dots
    tri = [(2.5, 3.5), (70.5, 3.5), (36.5, 70)]
    o.append(POLY(tri, 'url(#tt)', '#8e2219', 0.8, ' opacity="0.9"'))
    # engraved path joining the dot positions, in drawing order
    centers = [(10.5, 10.5), (27.5, 10.5), (44.5, 10.5), (61.5, 10.5), (18.5, 27.5), (35.5, 27.5),
               (53.5, 27.5), (27.5, 44.5), (44.5, 44.5), (36.5, 61.5)]
    for x, y in centers:
        o.append(C(x, y, 8.2, '#f7e6bf', '#8a5a2a', 0.8, ' opacity="0.7"'))
    # small suns in the free lower corners
    for cx in (9, 64):
        for i in range(8):
            p = rot([(cx - 1.4, 61), (cx, 56.5), (cx + 1.4, 61)], i * 45, cx, 63.5)
            o.append(POLY(p, '#e8a22a', None))
        o.append(C(cx, 63.5, 3, '#c9392c', '#7a1c14', 0.7))
    return svg_doc(o, 72, 72, 72, 72, defs)


def marker_svg():
    # 52x35, an ankh lying on its side that points right
    defs = lingrad('mg', [(0, '#ffe680'), (0.5, '#f3b73a'), (1, '#b87812')])
    o = []
    sh = ' opacity="0.28"'
    o.append('<g transform="translate(1,1.6)">')
    o.append(E(11, 17.5, 7.5, 9, 'none', '#000000', 5.5, sh))
    o.append(POLY([(19, 11), (23, 11), (23, 14), (36, 14), (36, 8), (50, 17.5), (36, 27), (36, 21), (23, 21),
                   (23, 24), (19, 24)], '#000000', None, extra=sh))
    o.append('</g>')
    o.append(E(11, 17.5, 7.5, 9, 'none', INK, 7.6))
    o.append(E(11, 17.5, 7.5, 9, 'none', 'url(#mg)', 4.6))
    o.append(POLY([(19, 11), (23, 11), (23, 14), (36, 14), (36, 8), (50, 17.5), (36, 27), (36, 21), (23, 21),
                   (23, 24), (19, 24)], 'url(#mg)', INK, 1.5))
    o.append(LINE([(24, 16), (38, 16), (38, 12)], '#fff6c0', 1, ' opacity="0.8"'))
    o.append(C(43.2, 17.5, 2.6, '#c9392c', INK, 0.9))
    return svg_doc(o, 52, 35, 52, 35, defs)


def button_draw_svg():
    defs, o = tile_parts(10, 'b', True)
    return svg_doc(o, 100, 100, 40, 40, defs)


def button_call_svg():
    defs = lingrad('gh', [(0, '#9a5a2a'), (1, '#5a3016')], 0, 0, 1, 0)
    defs += lingrad('gm', [(0, '#f0b070'), (1, '#8a4a1a')])
    o = []
    o += ujo_emblem(38, 38, 20, ankh='#8e2219')
    # gavel striking a block at the lower right
    o.append(R(56, 86, 38, 9, '#7a4a22', INK, 3, rx=3))
    o.append(LINE([(58, 89), (90, 89)], '#b07a48', 1.6))
    o.append('<g transform="rotate(-40 70 66)">')
    o.append(R(66.5, 62, 8, 38, 'url(#gh)', INK, 3, rx=3.5))
    o.append(R(50, 44, 40, 20, 'url(#gm)', INK, 3.2, rx=4))
    o.append(R(46, 41, 7, 26, '#e2a83e', INK, 3, rx=2))
    o.append(R(87, 41, 7, 26, '#e2a83e', INK, 3, rx=2))
    o.append('</g>')
    for x0, y0, x1, y1 in ((50, 84, 44, 82), (52, 78, 47, 74)):
        o.append(LINE([(x0, y0), (x1, y1)], INK, 3))
    return svg_doc(o, 100, 100, 40, 40, defs)


def icon_svg():
    defs = lingrad('ib', [(0, '#2f5fa8'), (1, '#142a56')])
    defs += lingrad('ip', [(0, '#ffd96a'), (1, '#d99622')], 0, 0, 1, 0)
    o = []
    o.append(R(1, 1, 62, 62, 'url(#ib)', '#0c1a38', 1.5, rx=12))
    o.append(P('M3,14 Q3,3 14,3 H50 Q61,3 61,14', 'none', '#ffffff', 1.2, ' opacity="0.35"'))
    o.append(P('M2,52 Q32,46 62,52 V51 Q62,62 51,62 H13 Q2,62 2,51 Z', '#c8923e', None))
    # pyramid
    o.append(POLY([(32, 24), (8, 54), (40, 56)], '#ffd96a', '#3a2410', 1.8))
    o.append(POLY([(32, 24), (40, 56), (58, 50)], '#c4821e', '#3a2410', 1.8))
    # sun with rays above the apex
    cx, cy, r = 32, 17, 8.5
    for i in range(10):
        p = rot([(cx - 2.6, cy - r + 0.5), (cx, cy - r - 5.5), (cx + 2.6, cy - r + 0.5)], i * 36, cx, cy)
        o.append(POLY(p, '#ffcf4a', '#3a2410', 1))
    o.append(C(cx, cy, r, '#e2452f', '#3a2410', 1.6))
    o.append(C(cx, cy, r - 3, 'none', '#ff9a5a', 1.2, ' opacity="0.8"'))
    return svg_doc(o, 64, 64, 64, 64, defs)


# ---- letters "Ujo" as strokes (used on the background)

def title_ujo(x, y, h, colour, sw, extra=''):
    """x,y = top-left of the cap height box; h = cap height"""
    u = h / 100.0
    d = ('M%s,%s V%s A%s,%s 0 0 0 %s,%s V%s' % (n(x), n(y), n(y + 62 * u), n(30 * u), n(30 * u), n(x + 60 * u),
                                                n(y + 62 * u), n(y)))
    jx = x + 100 * u
    d += ' M%s,%s V%s Q%s,%s %s,%s' % (n(jx), n(y + 36 * u), n(y + 104 * u), n(jx), n(y + 128 * u), n(jx - 24 * u),
                                      n(y + 128 * u))
    o = [P(d, 'none', colour, sw, extra)]
    o.append(C(jx, y + 8 * u, sw * 0.62, colour, None, extra=extra))
    o.append(E(x + 166 * u, y + 66 * u, 29 * u, 32 * u, 'none', colour, sw, extra))
    return o


def background_svg():
    Wd, Ht = 873, 649
    rnd = random.Random(7)
    defs = lingrad('bg', [(0, '#f1e2bd'), (0.65, '#e9d4a2'), (1, '#dcc088')])
    defs += radgrad('glow', [(0, '#fff8e4', 0.75), (1, '#fff8e4', 0)], 0.5, 0.3, 0.6)
    defs += radgrad('sun', [(0, '#ffd36a', 0.55), (0.6, '#f6b94a', 0.25), (1, '#f6b94a', 0)])
    defs += lingrad('dune', [(0, '#d7b577'), (1, '#c7a061')])
    o = []
    o.append(R(0, 0, Wd, Ht, 'url(#bg)', None))
    o.append(R(0, 0, Wd, Ht, 'url(#glow)', None))
    # papyrus fibres
    for i in range(46):
        y = rnd.uniform(14, Ht - 14)
        x0 = rnd.uniform(-40, Wd * 0.6)
        x1 = x0 + rnd.uniform(220, 620)
        o.append(P('M%s,%s Q%s,%s %s,%s' % (n(x0), n(y), n((x0 + x1) / 2), n(y + rnd.uniform(-3, 3)), n(x1),
                                          n(y + rnd.uniform(-2, 2))),
                   'none', '#a07a3e' if i % 3 else '#fff6dc', n(rnd.uniform(0.8, 2.2)),
                   ' opacity="%s"' % n(rnd.uniform(0.05, 0.11))))
    for i in range(22):
        x = rnd.uniform(14, Wd - 14)
        y0 = rnd.uniform(-20, Ht * 0.5)
        o.append(LINE([(x, y0), (x + rnd.uniform(-2, 2), y0 + rnd.uniform(200, 420))],
                      '#a07a3e', rnd.uniform(0.6, 1.4), ' opacity="%s"' % n(rnd.uniform(0.03, 0.06))))
    # sun and title
    o.append(C(436, 190, 150, 'url(#sun)', None))
    for i in range(24):
        p = rot([(436 - 7, 190 - 96), (436, 190 - 140), (436 + 7, 190 - 96)], i * 15, 436, 190)
        o.append(POLY(p, '#e7a93c', None, extra=' opacity="0.13"'))
    o += title_ujo(338, 118, 120, '#fff8e4', 22, ' opacity="0.55"')
    o += title_ujo(336, 116, 120, '#9a3a22', 22, ' opacity="0.36"')
    # horizon: dunes, pyramids, palms
    o.append(P('M0,540 Q140,515 300,532 T620,526 T873,530 V649 H0 Z', 'url(#dune)', None, extra=' opacity="0.55"'))
    sky = '#e8d2a0'
    for cx, base, h, far in ((380, 534, 78, 1), (740, 532, 58, 1), (250, 536, 120, 0), (650, 530, 100, 0)):
        k = 0.62 if far else 0.5
        o.append(POLY([(cx, base - h), (cx - h * 1.05, base), (cx + h * 0.2, base + 4)], mix('#c69a58', sky, k), None))
        o.append(POLY([(cx, base - h), (cx + h * 0.2, base + 4), (cx + h * 0.95, base)], mix('#a87a3e', sky, k), None))
    for px, py, s in ((110, 548, 1.0), (140, 552, 0.75), (800, 540, 0.9)):
        o.append(P('M%s,%s q%s,%s %s,%s' % (n(px), n(py), n(6 * s), n(-40 * s), n(-2 * s), n(-80 * s)), 'none',
                   '#7a5a2a', n(4 * s), ' opacity="0.35"'))
        tx, ty = px - 2 * s, py - 80 * s
        for ang in (-160, -120, -60, -20, -90):
            ex = tx + math.cos(math.radians(ang)) * 30 * s
            ey = ty + math.sin(math.radians(ang)) * 22 * s + 14 * s
            o.append(P('M%s,%s Q%s,%s %s,%s' % (n(tx), n(ty), n((tx + ex) / 2), n(ty - 10 * s), n(ex), n(ey)),
                       'none', '#5f7a3a', n(4 * s), ' opacity="0.35"'))
    o.append(P('M0,590 Q220,572 436,586 T873,584', 'none', '#a07a3e', 2, ' opacity="0.2"'))
    # border: coloured block frieze along the outer 8 px and a thin inner line
    cols = ['#2c57a8', '#c8923e', '#3f8f3a', '#c8923e', '#b8372c', '#c8923e']
    fr = []
    step = 18.0
    x = 0.0
    i = 0
    while x < Wd:
        fr.append(R(x, 0, step - 2, 7, cols[i % 6], None))
        fr.append(R(x, Ht - 7, step - 2, 7, cols[(i + 3) % 6], None))
        x += step
        i += 1
    y = 9.0
    i = 0
    while y < Ht - 9:
        fr.append(R(0, y, 7, step - 2, cols[i % 6], None))
        fr.append(R(Wd - 7, y, 7, step - 2, cols[(i + 3) % 6], None))
        y += step
        i += 1
    o.append('<g opacity="0.45">' + ''.join(fr) + '</g>')
    o.append(R(3.5, 3.5, Wd - 7, Ht - 7, 'none', '#5a3a1a', 1, extra=' opacity="0.35"'))
    o.append(R(11.5, 11.5, Wd - 23, Ht - 23, 'none', '#5a3a1a', 1.2, extra=' opacity="0.22"'))
    o.append(R(15.5, 15.5, Wd - 31, Ht - 31, 'none', '#5a3a1a', 0.7, extra=' opacity="0.18"'))
    return svg_doc(o, Wd, Ht, Wd, Ht, defs)


def shadow_row_svg():
    lower = [1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18]
    upper = {6: 5, 7: 6, 8: 7, 9: 8, 10: 9, 11: 4}
    o = []
    sc = 52 / 100.0

    def place(c, top, parts):
        o.append('<g transform="translate(%s %s) scale(%s)" opacity="0.22">' % (n(7 + 56 * c), n(top), n(sc)))
        o.extend(parts)
        o.append('</g>')
    for c, k in enumerate(lower):
        place(c, 63, tile_parts(k, 'x', True, ghost=True)[1])
    for c in range(2, 6):
        Ctx.small = True
        place(c, 7, sun_parts('x', True, ghost=True)[1])
        Ctx.small = False
    for c, k in upper.items():
        place(c, 7, tile_parts(k, 'x', True, ghost=True)[1])
    return svg_doc(o, 680, 119, 680, 119)


# ---------------------------------------------------------------- main

def main():
    files = {}
    for k in range(23):
        files['tile_large_%02d.svg' % k] = tile_svg(k, False, 72)
    for k in range(1, 19):
        files['tile_small_%02d.svg' % k] = tile_svg(k, True, 52)
    for i in range(4):
        files['disaster_small_%d.svg' % (i + 1)] = tile_svg(19 + i, True, 52)
    files['sun_small.svg'] = sun_svg(True, 52)
    files['sun_large.svg'] = sun_svg(False, 72)
    files['track.svg'] = track_svg()
    files['marker.svg'] = marker_svg()
    files['button_draw.svg'] = button_draw_svg()
    files['button_call.svg'] = button_call_svg()
    files['background.svg'] = background_svg()
    files['shadow_row.svg'] = shadow_row_svg()
    files['icon.svg'] = icon_svg()
    for name, text in files.items():
        with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='\n') as fh:
            fh.write(text)
    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/art">']
    for name in sorted(files):
        qrc.append('    <file alias="%s">%s</file>' % (name, name))
    qrc += ['</qresource>', '</RCC>', '']
    with open(os.path.join(OUT, 'art.qrc'), 'w', encoding='utf-8', newline='\n') as fh:
        fh.write('\n'.join(qrc))
    print('wrote %d SVG files and art.qrc to %s' % (len(files), OUT))


if __name__ == '__main__':
    main()
