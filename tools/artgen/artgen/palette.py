"""The game's palette: one warm magical-academy family shared by art and UI.

docs/style.md repeats the UI part of this table; keep the two in step.
"""


def _hx(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _to(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in rgb)


def mix(a, b, t):
    """Blend colour a toward b by t (0..1)."""
    x, y = _hx(a), _hx(b)
    return _to(tuple(x[i] + (y[i] - x[i]) * t for i in range(3)))


def darken(c, t):
    return mix(c, "#1E1433", t)


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


# Core UI / world colours (hex, used by docs/style.md as well)
NIGHT = "#2B2350"        # deep indigo: night skies, title text, strong outlines
INDIGO = "#3D3270"
ROYAL = "#6B4FA0"        # academy purple: secondary buttons, capes
LAVENDER = "#B9A7E6"
LILAC = "#E4DAF7"
ROSE = "#E26D98"         # primary accent: main buttons, hearts
ROSE_DEEP = "#B84E74"
PINK = "#F7B8CB"
CREAM = "#FFF7EA"        # panels
PARCHMENT = "#F6E6C8"
GOLD = "#F2C46D"         # trims, stars, highlights
GOLD_DEEP = "#C9943B"
PEACH = "#FFD8BE"
MINT = "#9ED9C7"
SKY = "#9CCBF0"
INK = "#3A2E4F"          # body text
INK_SOFT = "#6E5F86"     # secondary text
DISABLED = "#CFC6D9"
WHITE = "#FFFFFF"

SKIN = "#FFE8DA"
SKIN_SHADE = "#F6C9B6"
SKIN_LINE = "#C98F82"
MOUTH = "#C2506A"
BLUSH = "#FF8FA8"

WOOD = "#B07A52"
WOOD_LIGHT = "#D8A57A"
WOOD_DARK = "#7A4E36"

# Sweet / bubble colours for the mini-games
CANDY = {
    "red": ("#F0506A", "#FF9AA8", "#A82640"),
    "orange": ("#FF9A3C", "#FFCB8A", "#C0601A"),
    "yellow": ("#FFD23F", "#FFF0A0", "#C99A10"),
    "green": ("#5CC46A", "#A8E8A0", "#2E8A40"),
    "blue": ("#4A90E8", "#A0CCFF", "#2458A8"),
    "purple": ("#A066D8", "#D2B0F5", "#6A3A9E"),
    "pink": ("#FF7FC0", "#FFC0E0", "#C04888"),
}

# Skies by time of day: (top, middle, bottom)
SKIES = {
    "day": ("#7FB8EE", "#B9DCF7", "#FCEBD9"),
    "morning": ("#A9CFF2", "#E4E6F3", "#FFE2CC"),
    "sunset": ("#5E4F9E", "#EE8FAE", "#FFD19A"),
    "night": ("#15123A", "#2B2560", "#51407E"),
    "rain": ("#7C86A8", "#A4ABC4", "#CDD0DD"),
}
