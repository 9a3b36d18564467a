"""Who is who: the looks of the heroines and the other people of the story.

A manifest name such as por_lanxi_shy or head_lanxi names the person by its middle
word; looks are found by that key, or by the person's Chinese name in the description.
"""
from . import palette as P
from .character import Look

CAST = {
    # 蓝汐: waist-long sea-blue hair curling at the tips, shell clip, white-and-blue uniform
    "lanxi": dict(names=["蓝汐"], look=Look(
        "lanxi", hair_style="wavy", hair="#4FA3DA", eyes="#2477B8", outfit="#F7FBFF", accent="#4FA3DA",
        cape="#3F68B0", skirt="#2E4C8C", legwear="#26365E", accessory="shell"), pose="down", theme="#9CCBF0"),
    # 白诗音: silver-white bob, ice-blue eyes, thin glasses, white knit cardigan, a thick book
    "shiyin": dict(names=["白诗音", "诗音"], look=Look(
        "shiyin", hair_style="bob", hair="#DCE0EC", eyes="#5AAFE6", outfit="#F4F6FA", accent="#6FAEE0",
        cape=P.ROYAL, skirt="#3A4A6E", legwear="#2A3150", accessory="none", extras=("glasses", "cardigan")),
        pose="book", theme="#C8E4F8"),
    # 唐小葵: petite, orange-yellow twin tails, sunflower ornament, muddy gardening apron
    "xiaokui": dict(names=["唐小葵", "小葵"], look=Look(
        "xiaokui", hair_style="twintails", hair="#F7A93A", eyes="#D9731F", outfit="#FFFBF2", accent="#FFB020",
        cape="#7A5AA8", skirt="#5A4A8A", legwear="#FFFFFF", accessory="sunflower", scale=0.93, extras=("apron",)),
        pose="down", theme="#FFE0A0"),
    # 顾晚晴: council president, dark-green high ponytail, dark cloak, armband, rapier
    "wanqing": dict(names=["顾晚晴", "晚晴"], look=Look(
        "wanqing", hair_style="ponytail", hair="#2F6B55", eyes="#2E9A6A", outfit="#F6F8F6", accent="#C8324A",
        cape="#262B44", skirt="#262E3E", legwear="#1C2130", accessory="none", extras=("cloak", "armband", "rapier")),
        pose="cross", theme="#A8D8C0"),
    # 夜绫: long black hair over one eye, purple eyes, black gothic cloak
    "yeling": dict(names=["夜绫"], look=Look(
        "yeling", hair_style="long", hair="#2C2640", eyes="#A060E0", outfit="#3A3050", accent="#8A4AD0",
        cape="#1C1828", skirt="#241E34", legwear="#141020", accessory="none", extras=("hide_eye", "cloak")),
        pose="down", theme="#B9A7E6"),
    # 苏星璃: pale-gold hair in a braid, star tiara, golden eyes
    "xingli": dict(names=["苏星璃", "星璃"], look=Look(
        "xingli", hair_style="braid", hair="#F3D88E", eyes="#D89A20", outfit="#FFFDF6", accent="#F2C46D",
        cape="#E6DDF8", skirt="#CDBDEE", legwear="#FFFFFF", accessory="tiara"), pose="pray", theme="#FFF0C0"),
    # 温导师: magic teacher, dark-brown hair tied back, monocle, dark-blue robe, wooden staff
    "wen": dict(names=["温导师"], look=Look(
        "wen", build="man", hair_style="tied", hair="#5A3A2A", eyes="#8A5A32", outfit="#2A3A78", accent=P.GOLD_DEEP,
        cape="#2A3A78", skirt="#2A3A78", accessory="none", extras=("monocle",)), pose="staff", theme="#B8C4E8"),
    # 小零: the robot helper
    "xiaoling": dict(names=["小零", "机器人"], robot=True, theme="#E4DAF7"),
}

# Expression and pose fixed by hand where a description's wording would mislead the word lists.
OVERRIDES = {
    "por_lanxi_smile": ("smile", "behind"),
    "por_lanxi_sad": ("sad", "clasp"),
    "por_shiyin_cold": ("cold", "book"),
    "por_shiyin_surprised": ("surprised", "book"),
    "por_shiyin_smile": ("gentle", "violin"),
    "por_xiaokui_happy": ("happy", "v"),
    "por_wanqing_stern": ("serious", "cross"),
    "por_wen_normal": ("lazy", "staff"),
    "por_shiyin_sad": ("sad", "book"),
    "por_xiaokui_sad": ("sad", "clasp"),
    "por_wanqing_smile": ("gentle", "down"),
    "por_wanqing_sad": ("worried", "chest"),
    "por_yeling_calm": ("mysterious", "down"),
    "por_yeling_smile": ("smile", "down"),
    "por_yeling_sad": ("sad", "clasp"),
    "por_xingli_calm": ("gentle", "pray"),
    "por_xingli_smile": ("smile", "wave"),
    "por_xingli_sad": ("worried", "clasp"),
    "por_wen_serious": ("serious", "staff"),
    "head_shiyin": ("cold", None),
    "head_xiaokui": ("happy", None),
    "head_wanqing": ("serious", None),
    "head_yeling": ("mysterious", None),
    "head_xingli": ("gentle", None),
    "head_lanxi": ("smile", None),
}

_GENERIC_HAIR = ["#8A5A3A", "#3A3050", "#C86A4A", "#E8C87A", "#6A8AC8", "#A870B8", "#4A7A5A"]
_GENERIC_STYLE = ["long", "bob", "ponytail", "twintails", "wavy", "braid"]


def find(name, desc):
    """(key, entry) for a manifest line, or a made-up look for someone new."""
    parts = name.split("_")
    for p in parts[1:]:
        if p in CAST:
            return p, CAST[p]
    for key, e in CAST.items():
        for n in e["names"]:
            if n in desc:
                return key, e
    # someone new: a look made from the name, so it stays the same between runs
    import zlib
    h = zlib.crc32(name.split("_")[1].encode() if len(parts) > 1 else name.encode())
    male = any(w in desc for w in ("男", "老师", "导师", "先生", "少年", "院长", "大叔", "boy", "man"))
    hair = _GENERIC_HAIR[h % len(_GENERIC_HAIR)]
    if male:
        look = Look(parts[1] if len(parts) > 1 else name, build="man", hair_style="tied", hair=hair,
                    eyes=P.darken(hair, 0.2), cape=["#2A3A78", "#3A2A5A", "#2A4A4A"][h % 3], accent=P.GOLD_DEEP,
                    accessory="none")
    else:
        look = Look(parts[1] if len(parts) > 1 else name, hair_style=_GENERIC_STYLE[h % len(_GENERIC_STYLE)],
                    hair=hair, eyes=P.darken(hair, 0.1), accent=[P.ROSE, "#5A8FE0", "#4CB07A", "#F0A040"][h % 4],
                    accessory=["ribbon", "clip", "flower", "none"][(h >> 4) % 4])
    return look.key, dict(names=[], look=look, pose="down", theme=P.LILAC)
