#!/usr/bin/env python3
"""Quick content lint for the story and character tables and the picture manifest.

    python3 tools/content/check_content.py [Assets/Res/DataTables] [tools/artgen/pictures.tsv]

Checks what the game relies on between the tables (chapter and segment ranges, volume ids,
dialogue chains and choices), the value sets of triggers, conditions and actions, and that
every picture a table names is in the artist's manifest. The C++ checker
(heartspell-tables check) is the authority; this one is for writers who want an answer now.
Exit code 1 on errors; warnings only inform.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "Assets/Res/DataTables")
MANIFEST = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "tools/artgen/pictures.tsv")

errors, warnings = [], []
def err(msg): errors.append(msg)
def warn(msg): warnings.append(msg)

# name -> list of field types, in column order from column 3 on
SCHEMA = {
    "Story": "ti",
    "StoryVolume": "tiittttt",
    "StoryChapter": "tiitttt",
    "StorySegment": "titttttttttt",
    "StoryDialog": "tttitttttt",
    "Girl": "ttttt",
    "LoveTitle": "t",
    "LevelExp": "i",
}
INT_RE = re.compile(r"^\s*[+-]?\d+\s*$")

def load(name):
    path = os.path.join(TABLES, name + ".txt")
    rows = {}
    order = []
    try:
        raw = open(path, "rb").read()
    except OSError as e:
        err("%s: cannot read (%s)" % (path, e))
        return rows, order
    if b"\r" in raw:
        warn("%s: has CR characters; use LF line ends" % name)
    text = raw.decode("utf-8")
    types = SCHEMA[name]
    for no, line in enumerate(re.split(r"\r\n|\r|\n", text), 1):
        if line == "" or line.startswith("#"):
            continue
        cols = [c.strip('"') for c in line.split("\t")]
        where = "%s.txt:%d" % (name, no)
        if len(cols) < 3 + len(types):
            err("%s: %d columns, need %d" % (where, len(cols), 3 + len(types)))
            continue
        if not INT_RE.match(cols[1]):
            err("%s: id %r is not an int" % (where, cols[1]))
            continue
        vals = []
        ok = True
        for t, c in zip(types, cols[3:]):
            if t == "i":
                if not INT_RE.match(c):
                    err("%s: %r is not an int" % (where, c)); ok = False; break
                vals.append(int(c))
            else:
                vals.append(c)
        if not ok:
            continue
        rid = int(cols[1])
        if rid in rows:
            err("%s: id %d appears twice" % (where, rid))
            continue
        rows[rid] = vals
        order.append(rid)
    return rows, order

story, _ = load("Story")
vols, vol_order = load("StoryVolume")
chaps, _ = load("StoryChapter")
segs, seg_order = load("StorySegment")
dlg, _ = load("StoryDialog")
girls, _ = load("Girl")
titles, _ = load("LoveTitle")
levels, _ = load("LevelExp")

# ---- manifest
manifest = {}
KINDS = {"background", "portrait", "head", "photo", "other"}
PREFIX = {"background": "bg_", "portrait": "por_", "head": "head_", "photo": "photo_"}
try:
    for no, line in enumerate(open(MANIFEST, encoding="utf-8").read().split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        parts = line.split("\t")
        if len(parts) != 3 or not parts[2].strip():
            err("pictures.tsv:%d: want name<TAB>kind<TAB>description" % no); continue
        name, kind, _ = parts
        if kind not in KINDS:
            err("pictures.tsv:%d: unknown kind %r" % (no, kind))
        if not re.match(r"^[a-z0-9_]+$", name):
            err("pictures.tsv:%d: name %r is not lower-case ascii" % (no, name))
        if name in manifest:
            err("pictures.tsv:%d: %s listed twice" % (no, name))
        if kind in PREFIX and name != "black" and not name.startswith(PREFIX[kind]):
            warn("pictures.tsv:%d: %s should start with %s" % (no, name, PREFIX[kind]))
        manifest[name] = kind
except OSError as e:
    err("cannot read manifest %s (%s)" % (MANIFEST, e))
used = set()
def picture(name, kinds, where):
    used.add(name)
    if name not in manifest:
        err("%s: picture %r is not in the manifest" % (where, name))
    elif manifest[name] not in kinds:
        warn("%s: picture %r is a %s, expected %s" % (where, name, manifest[name], "/".join(kinds)))
picture("black", ["background"], "photo album (locked photos)")

# ---- volumes and chapters
if vol_order != list(range(len(vol_order))):
    err("StoryVolume: ids must be 0,1,2,... in table order, got %s" % vol_order)
prev_end = None
for v in vol_order:
    name, a, b = vols[v][0], vols[v][1], vols[v][2]
    if a > b:
        err("volume %d: ChapterStartId %d > ChapterEndId %d" % (v, a, b))
    if prev_end is not None and a != prev_end + 1:
        err("volume %d: starts at chapter %d, expected %d (right after the previous volume)" % (v, a, prev_end + 1))
    prev_end = b
    for c in range(a, b + 1):
        if c not in chaps:
            err("volume %d: chapter %d missing" % (v, c))
in_vol = {c for v in vol_order for c in range(vols[v][1], vols[v][2] + 1)}
for c in chaps:
    if c not in in_vol:
        warn("chapter %d belongs to no volume" % c)
if 0 in vols and not (vols[0][1] <= 10000 <= vols[0][2]):
    err("volume 0 must hold chapter 10000")
if 1 in vols and vols[1][1] != 10001:
    err("volume 1 must start with chapter 10001")
if 10001 in chaps and chaps[10001][1] != 10001001:
    err("chapter 10001 must start with segment 10001001")
if 10000001 not in segs:
    err("opening segment 10000001 missing")
elif (segs[10000001][5], segs[10000001][7]) != ("Dialog", "DialogEnd"):
    err("opening segment 10000001 must be Dialog / DialogEnd")
seg_chapter = {}
for c, (name, a, b, *_r) in chaps.items():
    if not name:
        err("chapter %d: empty name" % c)
    if a > b:
        err("chapter %d: SegmentStartId %d > SegmentEndId %d" % (c, a, b))
    for s in range(a, b + 1):
        if s not in segs:
            err("chapter %d: segment %d missing" % (c, s))
        seg_chapter[s] = c
    if not (3 <= b - a + 1 <= 6) and c != 10000:
        warn("chapter %d has %d segments (house style: 3-6)" % (c, b - a + 1))
for s in segs:
    if s not in seg_chapter:
        warn("segment %d belongs to no chapter" % s)

# ---- segments
TRIG = {"", "Dialog", "Tips", "RobotTips"}
COND = {"", "DialogEnd", "GameCompleteOnce", "Tips"}
ACT = {"", "Tips", "AddMagicExp", "RobotTips", "Unlock", "AddRoleShi", "AddRole"}
ELEMENTS = ["Fire", "Water", "Ice", "Soil", "Wind", "Thunder", "Wood", "Light", "Dark"]
seen = {"trigger": set(), "cond": set(), "act": set()}
reached_lines = set()

def walk(start, where):
    """All lines reachable from start through NextId and choices; reports missing ids and cycles."""
    order, color = [], {}
    def visit(i):
        # iterative DFS with colours, to find cycles (a cycle means the dialogue never ends)
        work = [(i, iter(succ(i)))]
        color[i] = 1
        order.append(i)
        while work:
            node, it = work[-1]
            nxt = next(it, None)
            if nxt is None:
                color[node] = 2; work.pop(); continue
            if nxt not in dlg:
                err("%s: line %d leads to missing line %d" % (where, node, nxt)); continue
            if color.get(nxt) == 1:
                err("%s: lines loop back to %d; the dialogue can never end" % (where, nxt)); continue
            if nxt not in color:
                color[nxt] = 1; order.append(nxt); work.append((nxt, iter(succ(nxt))))
    def succ(i):
        nid = dlg[i][3]
        if dlg[i][2].startswith("?"):
            return branch_targets(i)
        ch = parse_rule(i)
        return [t for _, t in ch] if ch else ([nid] if nid > 0 else [])
    visit(start)
    return order

BRANCH_RE = re.compile(r"^(choice:\d+=\d+|love:\d+>=-?\d+|top:\d+|met:\d+)$")

def branch_targets(i):
    """A '?' rule: its targets and NextId (taken when no condition holds, 0 ends)."""
    out = []
    for piece in dlg[i][2][1:].split(","):
        parts = piece.split("|")
        if len(parts) != 2 or not BRANCH_RE.match(parts[0]) or not INT_RE.match(parts[1]):
            err("dialog %d: branch %r is not condition|lineId" % (i, piece)); continue
        out.append(int(parts[1]))
    return out + ([dlg[i][3]] if dlg[i][3] > 0 else [])

def parse_rule(i):
    rule = dlg[i][2]
    if rule == "" or rule.startswith("?"):
        return []
    out = []
    for piece in rule.split(","):
        parts = piece.split("|")
        if len(parts) != 2:
            err("dialog %d: choice %r needs exactly one '|'" % (i, piece)); continue
        if not INT_RE.match(parts[1]):
            err("dialog %d: choice target %r is not an int (the whole table would fail)" % (i, parts[1])); continue
        out.append((parts[0], int(parts[1])))
    return out

for s in seg_order:
    (name, start, _n, _u, _up, trig, tpar, cond, cpar, act, apar, diary) = segs[s]
    where = "segment %d" % s
    seen["trigger"].add(trig); seen["cond"].add(cond); seen["act"].add(act)
    if trig not in TRIG: err("%s: unknown TriggerType %r" % (where, trig))
    if cond not in COND: err("%s: unknown CompleteConditionType %r" % (where, cond))
    if act not in ACT: err("%s: unknown CompleteTriggerType %r" % (where, act))
    if cond in ("", "Tips"):
        warn("%s: condition %r never completes; the story stops here for good" % (where, cond))
        c = seg_chapter.get(s)
        if c is not None and s != chaps[c][2]:
            err("%s: a never-completing segment that is not the last of its chapter" % where)
    if cond in ("GameCompleteOnce", "Tips") and not cpar:
        err("%s: condition %s needs a reminder text in CompleteConditionParams" % (where, cond))
    if trig in ("Tips", "RobotTips") and not tpar:
        err("%s: %s trigger with empty text" % (where, trig))
    if act in ("Tips", "RobotTips", "AddRoleShi") and not apar:
        warn("%s: %s action with empty text" % (where, act))
    if act == "AddMagicExp":
        for piece in apar.split("|"):
            f = piece.split(",")
            if len(f) != 2 or f[0] not in ELEMENTS or not re.match(r"^\d+$", f[1]):
                err("%s: AddMagicExp piece %r is not Element,exp" % (where, piece))
    if act == "AddRole" and not re.match(r"^[1-9]\d*\|", apar):
        err("%s: AddRole %r is not heroineId|robot text" % (where, apar))
    if act == "Unlock":
        for n in apar.split(","):
            if n not in ("Status", "Diary", "MiniGame"):
                err("%s: Unlock name %r" % (where, n))
    if not diary:
        warn("%s: no DiaryTips" % where)
    if trig == "Dialog":
        if cond != "DialogEnd":
            warn("%s: Dialog trigger with condition %r" % (where, cond))
        if start not in dlg:
            err("%s: DialogStartId %d is not a line" % (where, start))
        else:
            lines = walk(start, where)
            reached_lines.update(lines)
            # the diary follows NextId only; it must end too
            i, steps = start, set()
            while i > 0:
                if i in steps or i not in dlg:
                    err("%s: the diary's NextId walk from %d does not end cleanly at %d" % (where, start, i)); break
                steps.add(i); i = dlg[i][3]
for kind, allv in (("trigger", TRIG), ("cond", COND), ("act", ACT)):
    for v in sorted(allv - {""} - seen[kind]):
        warn("no segment uses %s %r" % (kind, v))

# ---- dialogue lines
for i in sorted(dlg):
    who, text, rule, nid, _atlas, bg, l, m, r, fx = dlg[i]
    where = "dialog %d" % i
    if i not in reached_lines:
        warn("%s: not reachable from any segment" % where)
    if not who: warn("%s: empty speaker" % where)
    if not text: err("%s: empty text" % where)
    if len(text) > 60: warn("%s: %d characters (phone box fits about 60)" % (where, len(text)))
    if re.search(r'[,!?:;"]|\.\.\.', text + who):
        warn("%s: ASCII punctuation in %r" % (where, text))
    ch = parse_rule(i)
    if ch:
        if len({t for t, _ in ch}) != len(ch): err("%s: two choices with the same text" % where)
        if nid not in [t for _, t in ch]:
            warn("%s: choice line's NextId %d is none of its choices; the diary will jump there" % (where, nid))
    if bg: picture(bg, ["background"], where)
    for p in (l, m, r):
        if p and p != "null": picture(p, ["portrait"], where)
    for one in (fx.split(";") if fx else []):
        if not re.match(r"^AddLove(:\d+:[+-]?\d+)?$", one):
            err("%s: OnEnd %r is not AddLove or AddLove:<girlId>:<n>" % (where, one))

# portrait / background state where branches rejoin
for s in seg_order:
    if segs[s][5] != "Dialog" or segs[s][1] not in dlg:
        continue
    def succ(i):
        if dlg[i][2].startswith("?"):
            return branch_targets(i)
        ch = parse_rule(i)
        return [t for _, t in ch] if ch else ([dlg[i][3]] if dlg[i][3] > 0 else [])
    entry = {segs[s][1]: {("", "", "", "")}}
    # states flow along every edge until nothing changes (branch lines jump back to
    # where the story rejoins, so id order is not enough)
    todo = [segs[s][1]]
    while todo:
        i = todo.pop()
        if i not in dlg: continue
        who, text, rule, nid, _a, bg, l, m, r, fx = dlg[i]
        out = set()
        for st in entry[i]:
            st = list(st)
            for k, v in enumerate((bg, l, m, r)):
                if v: st[k] = v
            out.add(tuple(st))
        for t in succ(i):
            before = len(entry.get(t, ()))
            entry.setdefault(t, set()).update(out)
            if len(entry[t]) != before: todo.append(t)
    for i, sts in entry.items():
        if len(sts) > 1 and i in dlg:
            differ = [k for k in range(4) if len({st[k] for st in sts}) > 1]
            cols = (dlg[i][5], dlg[i][6], dlg[i][7], dlg[i][8])
            bad = [("bg", "left", "mid", "right")[k] for k in differ if not cols[k]]
            if bad:
                warn("dialog %d: branches arrive with different %s; set it on this line" % (i, "/".join(bad)))

# ---- characters and progression
if sorted(girls) != list(range(1, len(girls) + 1)) or len(girls) < 2:
    err("Girl: ids must be 1..n (at least 1 and 2), got %s" % sorted(girls))
for g, (name, bday, hobby, head, photos) in girls.items():
    if not (name and bday and hobby):
        err("girl %d: name, birthday and hobby must be filled" % g)
    picture(head, ["head", "portrait"], "girl %d head" % g)
    ps = photos.split(",")
    if not 3 <= len(ps) <= 5:
        warn("girl %d: %d photos" % (g, len(ps)))
    for p in ps:
        if not p: err("girl %d: empty photo name" % g)
        else: picture(p, ["photo"], "girl %d photo" % g)
if sorted(titles) != list(range(len(titles))) or len(titles) < 9:
    err("LoveTitle: ids must be 0..n with n >= 8, got %s" % sorted(titles))
if sorted(levels) != list(range(1, len(levels) + 1)):
    err("LevelExp: ids must be 1..n, got %s" % sorted(levels))
for lv, (need,) in levels.items():
    if need <= 0: err("level %d: NeedExp %d" % (lv, need))

for name, kind in manifest.items():
    if name not in used:
        warn("manifest: %s (%s) is not used by any table" % (name, kind))

for w in warnings: print("warning:", w)
for e in errors: print("error:", e)
print("%d dialogue lines, %d segments, %d chapters, %d volumes, %d pictures; %d errors, %d warnings"
      % (len(dlg), len(segs), len(chaps), len(vols), len(manifest), len(errors), len(warnings)))
sys.exit(1 if errors else 0)
