"""Tiny SVG writer: a document collects <defs> and body elements as text.

Everything is plain strings so that the output is byte-stable: numbers are
rounded by f(), ids are numbered in creation order, never random.
"""


def f(v):
    """Format a number compactly and deterministically."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


class Doc:
    def __init__(self, w, h, view=None, prefix="g"):
        self.w, self.h = w, h
        self.view = view or (0, 0, w, h)
        self.defs = []
        self.body = []
        self._n = 0
        self.prefix = prefix

    def uid(self, kind="i"):
        self._n += 1
        return f"{self.prefix}{kind}{self._n}"

    # ---- defs -------------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None, gid=None):
        """Linear gradient; stops = [(offset, colour[, opacity])]."""
        gid = gid or self.uid("l")
        u = f' gradientUnits="{units}"' if units else ""
        s = "".join(_stop(st) for st in stops)
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"{u}>{s}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None, gid=None):
        gid = gid or self.uid("r")
        u = f' gradientUnits="{units}"' if units else ""
        fxy = ""
        if fx is not None:
            fxy = f' fx="{f(fx)}" fy="{f(fy)}"'
        s = "".join(_stop(st) for st in stops)
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}{u}>{s}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        gid = self.uid("b")
        self.defs.append(
            f'<filter id="{gid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{f(sd)}"/></filter>')
        return f"url(#{gid})"

    def clip(self, content):
        gid = self.uid("c")
        self.defs.append(f'<clipPath id="{gid}">{content}</clipPath>')
        return f"url(#{gid})"

    def mask(self, content, x=0, y=0, w=None, h=None):
        gid = self.uid("m")
        w = self.w if w is None else w
        h = self.h if h is None else h
        self.defs.append(
            f'<mask id="{gid}" maskUnits="userSpaceOnUse" x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}">'
            f'{content}</mask>')
        return f"url(#{gid})"

    # ---- body -------------------------------------------------------
    def add(self, s):
        self.body.append(s)
        return s

    def render(self):
        vx, vy, vw, vh = self.view
        return (
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
            f'viewBox="{f(vx)} {f(vy)} {f(vw)} {f(vh)}">\n'
            f'<defs>{"".join(self.defs)}</defs>\n' + "\n".join(self.body) + "\n</svg>\n")


def _stop(st):
    off, col = st[0], st[1]
    op = st[2] if len(st) > 2 else None
    o = f' stop-opacity="{f(op)}"' if op is not None else ""
    return f'<stop offset="{f(off)}" stop-color="{col}"{o}/>'


# ---- element helpers (return strings) ---------------------------------

def path(d, fill="none", **kw):
    return f'<path d="{d}" {attrs(fill=fill, **kw)}/>'


def rect(x, y, w, h, fill, rx=None, **kw):
    return f'<rect {attrs(x=float(x), y=float(y), width=float(w), height=float(h), rx=None if rx is None else float(rx), fill=fill, **kw)}/>'


def circle(cx, cy, r, fill, **kw):
    return f'<circle {attrs(cx=float(cx), cy=float(cy), r=float(r), fill=fill, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill, **kw):
    return f'<ellipse {attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill, **kw)}/>'


def poly(points, fill, **kw):
    return f'<polygon points="{pts(points)}" {attrs(fill=fill, **kw)}/>'


def line(x1, y1, x2, y2, stroke, width=2, **kw):
    return (f'<line {attrs(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), stroke=stroke, stroke_width=float(width), **kw)}/>')


def group(content, **kw):
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    a = attrs(**kw)
    return f"<g {a}>{content}</g>" if a else f"<g>{content}</g>"


def text(x, y, s, size, fill, weight="bold", anchor="middle", family="WenQuanYi Micro Hei", **kw):
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return (f'<text {attrs(x=float(x), y=float(y), font_size=float(size), fill=fill, font_weight=weight, text_anchor=anchor, font_family=family, **kw)}>{s}</text>')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    import math
    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def sparkle(cx, cy, r, fill, opacity=1.0):
    """Four-pointed twinkle."""
    k = r * 0.18
    d = (f"M{f(cx)},{f(cy - r)} Q{f(cx + k)},{f(cy - k)} {f(cx + r)},{f(cy)} "
         f"Q{f(cx + k)},{f(cy + k)} {f(cx)},{f(cy + r)} Q{f(cx - k)},{f(cy + k)} {f(cx - r)},{f(cy)} "
         f"Q{f(cx - k)},{f(cy - k)} {f(cx)},{f(cy - r)} Z")
    return path(d, fill=fill, opacity=opacity if opacity < 1 else None)


def heart_path(cx, cy, s):
    """Heart centred on (cx, cy), roughly s wide."""
    h = s / 2
    return (f"M{f(cx)},{f(cy + h * 0.9)} "
            f"C{f(cx - h * 0.2)},{f(cy + h * 0.7)} {f(cx - h)},{f(cy + h * 0.2)} {f(cx - h)},{f(cy - h * 0.3)} "
            f"C{f(cx - h)},{f(cy - h * 0.85)} {f(cx - h * 0.35)},{f(cy - h * 1.0)} {f(cx)},{f(cy - h * 0.5)} "
            f"C{f(cx + h * 0.35)},{f(cy - h * 1.0)} {f(cx + h)},{f(cy - h * 0.85)} {f(cx + h)},{f(cy - h * 0.3)} "
            f"C{f(cx + h)},{f(cy + h * 0.2)} {f(cx + h * 0.2)},{f(cy + h * 0.7)} {f(cx)},{f(cy + h * 0.9)} Z")
