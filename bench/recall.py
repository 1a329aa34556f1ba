#!/usr/bin/env python3
"""Compares vintra's function summary with the function definitions that
universal-ctags finds in the same corpus, and finds out why the missed ones
are missed.

Called by bench/recall, which makes the inputs:

  recall.py --name NAME --root DIR --files LIST --ctags JSON \
            --vintra LABEL=BINARY=REPORT [--vintra ...] [--examples N]

LIST holds the corpus files (.c and .h) relative to DIR; JSON is ctags'
JSON output over them; each REPORT is `BINARY -s` over the .c files of
LIST, run in DIR. With two binaries the definitions that one finds and the
other does not are listed too.

Why a definition is missed is read from the header's own text first (a
parenthesis inside the parameter list, text after its closing ')', the '('
on another line than the name: the layout rule of the README). Otherwise
it is found by experiment: the file is scanned alone by the same binary,
then again with one kind of construct after another rewritten in a way
that keeps every line where it is (see STAGES: a "//" inside a string or a
comment turned into "..", a blank put between a name and the quote,
comment or backslash after it, parentheses inside literals turned into
dots, braces added on the #else/#elif/#endif lines so that each #if group
leaves the depth its first branch left, the braces of directive lines
blanked, an unpaired quote blanked, a ';' put after the lines ending in
')' before the header), and at last with the function renamed. A miss is
put down to the first rewrite after which the binary finds the
definition; its example shows where that rewrite touched the file before
it.
"""

import argparse
import collections
import json
import os
import re
import subprocess
import sys

# ------------------------------------------------------------------ inputs


def load_ctags(path):
    """The function definitions ctags lists: (name, path, line)."""
    defs = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for text in f:
            tag = json.loads(text)
            if tag.get("_type") != "tag" or tag.get("kind") != "function":
                continue
            defs.append((tag["name"], tag["path"], int(tag["line"])))
    return defs


SUMMARY_ENTRY = re.compile(
    r"^\{(.*?) *\}   :\s*(\[NONE\]|\d+)\s*:   (.*)\(\)  \[(.*)\]$")


def read_summary(lines, where):
    """The function summary of a vintra report: (module, line, name, type),
    line 0 for [NONE]."""
    entries = []
    state = 0  # 0 before the summary, 1 at its rules, 2 in its entries
    for text in lines:
        text = text.rstrip("\n")
        if state == 0:
            if "F U N C T I O N  S U M M A R Y" in text:
                state = 1
        elif state == 1:
            if text.startswith("----"):
                state = 2
        else:
            if text.startswith("----"):
                return entries
            m = SUMMARY_ENTRY.match(text)
            if m is None:
                raise ValueError(f"cannot read summary line of {where}: {text!r}")
            line = 0 if m.group(2) == "[NONE]" else int(m.group(2))
            entries.append((m.group(1), line, m.group(3), m.group(4)))
    if state == 0:
        return entries  # no function at all
    raise ValueError(f"unfinished function summary in {where}")


def load_summary(path):
    with open(path, encoding="latin-1") as f:
        try:
            return read_summary(f, path)
        except ValueError as e:
            sys.exit(f"recall.py: {e}")


# ------------------------------------------------------------ source text

IDENT = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$")
CONDITIONAL = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|elifdef|elifndef|else|endif)\b")

# The rewrites, in the order they are tried (each on top of those before
# it); a miss is put down to the first one after which it is found. The
# first seven are constructs known to throw the scanner off; the rest are
# other suspects.
STAGES = [
    ("comment", "after a comment holding //"),
    ("string", "after a string holding //"),
    ("literal", "after a wide or concatenated literal (name\"...\")"),
    ("namecomment", "after a comment right after a name (x/* */, x//)"),
    ("backslash", "after a name\\ at the end of a macro line"),
    ("paren", "after a parenthesis inside a literal (N_(\"a (b)\"))"),
    ("ifelse", "inside a brace left open by #if/#else branches"),
    ("macro", "inside a brace left open by a macro body (#define X {)"),
    ("quote", "after an unpaired quote (apostrophe in text)"),
    ("kr", "after a line ending in ')' at file level (a macro call "
           "without ';' or an attribute line), taken for a K&R header"),
]


class Source:
    """One file's lines; when asked, the rewrites of each stage."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="latin-1") as f:
            self.lines = f.read().split("\n")
        self._edits = None
        self._code = None

    # -- the definition's header

    def header_end(self, line, name):
        """Where the parameter list of the definition of name on line ends:
        (line, column of its ')', whether a '(' nests inside it), or None."""
        text = self.lines[line - 1] if line - 1 < len(self.lines) else ""
        m = re.search(r"(?<![A-Za-z0-9_$])" + re.escape(name) + r"\s*(\()", text)
        ln, col = line, None
        if m:
            col = m.start(1)
        else:
            # The name last on its line, the '(' first on the next one.
            m = re.search(r"(?<![A-Za-z0-9_$])" + re.escape(name) + r"\s*$", text)
            if m and line < len(self.lines) and self.lines[line].lstrip().startswith("("):
                ln = line + 1
                col = self.lines[line].index("(")
        if col is None:
            return None
        depth = 0
        nested = False
        in_comment = False
        quote = None
        while ln <= len(self.lines) and ln < line + 60:
            text = self.lines[ln - 1]
            i = col
            col = 0
            while i < len(text):
                c = text[i]
                if in_comment:
                    if text.startswith("*/", i):
                        in_comment = False
                        i += 1
                elif quote:
                    if c == "\\":
                        i += 1
                    elif c == quote:
                        quote = None
                elif text.startswith("/*", i):
                    in_comment = True
                    i += 1
                elif text.startswith("//", i):
                    break
                elif c in "\"'":
                    quote = c
                elif c == "(":
                    depth += 1
                    if depth > 1:
                        nested = True
                elif c == ")":
                    depth -= 1
                    if depth == 0:
                        return ln, i, nested
                i += 1
            ln += 1
        return None

    def has_return_type(self, line, name):
        """Whether a type can stand before the name: text before it on its
        line, or a line before that ends as a type does (GNU layout)."""
        text = self.lines[line - 1]
        at = re.search(r"(?<![A-Za-z0-9_$])" + re.escape(name), text)
        if at and text[:at.start()].strip():
            return True
        for no in range(line - 1, max(0, line - 4), -1):
            prev = self.lines[no - 1].strip()
            if not prev:
                continue
            return not prev.startswith("#") and prev[-1] in IDENT | {"*"}
        return False

    def brace_after(self, line, col):
        """The first '{' after (line, col), outside comments, before any ';':
        (line, column), or None."""
        in_comment = False
        ln = line
        i = col + 1
        while ln <= len(self.lines) and ln < line + 60:
            text = self.lines[ln - 1]
            while i < len(text):
                if in_comment:
                    if text.startswith("*/", i):
                        in_comment = False
                        i += 1
                elif text.startswith("/*", i):
                    in_comment = True
                    i += 1
                elif text.startswith("//", i):
                    break
                elif text[i] == "{":
                    return ln, i
                elif text[i] == ";":
                    return None
                i += 1
            ln += 1
            i = 0
        return None

    def rest_after(self, line, col):
        """The text after column col of line with its comments taken out,
        and whether a comment there is left open."""
        text = self.lines[line - 1][col + 1:]
        text = re.sub(r"/\*.*?\*/", " ", text)
        left_open = "/*" in text
        text = re.sub(r"/\*.*$", " ", text)
        text = re.sub(r"//.*$", " ", text)
        return text.strip(), left_open

    def code(self):
        """The lines with their comments blanked out."""
        if self._code is None:
            out = []
            in_comment = False
            quote = None
            for text in self.lines:
                kept = []
                i = 0
                while i < len(text):
                    c = text[i]
                    if in_comment:
                        if text.startswith("*/", i):
                            in_comment = False
                            i += 1
                    elif quote:
                        kept.append(c)
                        if c == "\\" and i + 1 < len(text):
                            kept.append(text[i + 1])
                            i += 1
                        elif c == quote:
                            quote = None
                    elif text.startswith("/*", i):
                        in_comment = True
                        i += 1
                    elif text.startswith("//", i):
                        break
                    else:
                        if c in "\"'":
                            quote = c
                        kept.append(c)
                    i += 1
                out.append("".join(kept).rstrip())
                if not text.endswith("\\"):
                    quote = None  # an unpaired quote ends with its line
            self._code = out
        return self._code

    def header_start(self, line, name):
        """The first line of the header whose name stands on line: the
        line itself, or the lines of the return type before it."""
        text = self.lines[line - 1]
        at = re.search(r"(?<![A-Za-z0-9_$])" + re.escape(name), text)
        if at and text[:at.start()].strip():
            return line
        code = self.code()
        start = line
        while start > 1 and code[start - 2] and code[start - 2][-1] in IDENT | {"*"} \
                and not code[start - 2].lstrip().startswith("#"):
            start -= 1
        return start

    def kr_lines(self, line, name):
        """The lines ending in ')' that a scanner reading K&R headers could
        take the definition on line for the parameter declarations of:
        found going back over blank, comment, directive and ';' lines."""
        code = self.code()
        no = self.header_start(line, name) - 1
        found = []
        while no >= 1 and no > line - 200:
            text = code[no - 1].strip()
            prev_continues = no >= 2 and code[no - 2].endswith("\\")
            if not text or text.startswith("#") or prev_continues:
                no -= 1
                continue
            if "{" in text or "}" in text:
                break
            if text.endswith(")"):
                found.append(no)
            elif not text.endswith(";"):
                break
            no -= 1
        return found

    # -- the rewrites

    def edits(self):
        """stage -> [(line, column, kind, text)]; kind "rep" replaces
        len(text) characters at column, "ins" inserts text there, "app"
        appends it to the line."""
        if self._edits is None:
            self._edits = self._lex()
        return self._edits

    def _lex(self):
        E = collections.defaultdict(list)
        in_comment = False
        continued = False
        directive = False
        # Two counts of the braces: all of them, and those outside
        # directive lines. Each keeps its own #if stack: [depth at #if,
        # depth at the end of the first branch or None].
        depth = {"ifelse": 0, "macro": 0}
        stacks = {"ifelse": [], "macro": []}
        self.depth_at = [0] * (len(self.lines) + 2)
        quote = None  # a literal continued by a backslash goes on
        quote_col = 0
        for no, text in enumerate(self.lines, 1):
            self.depth_at[no] = depth["macro"]
            if not in_comment and not continued:
                directive = text.lstrip().startswith("#")
                macro_net = 0
                macro_first = None
                m = CONDITIONAL.match(text)
                if m:
                    word = m.group(1)
                    for model in ("ifelse", "macro"):
                        stack = stacks[model]
                        d = depth[model]
                        if word.startswith("if"):
                            stack.append([d, None])
                            continue
                        if not stack:
                            continue
                        if word == "endif":
                            base, result = stack.pop()
                            target = d if result is None else result
                        else:
                            if stack[-1][1] is None:
                                stack[-1][1] = d
                            target = stack[-1][0]
                        if target != d:
                            fix = "}" * (d - target) if d > target else "{" * (target - d)
                            E[model + "-fix"].append((no, len(text), "app", " " + fix))
                            if model == "ifelse":
                                E["ifelse-marks"].append((no,))
                        depth[model] = target
            i = 0
            n = len(text)
            while i < n:
                c = text[i]
                if in_comment:
                    if text.startswith("*/", i):
                        in_comment = False
                        i += 2
                        continue
                    if text.startswith("//", i):
                        E["comment"].append((no, i, "rep", ".."))
                        i += 2
                        continue
                    i += 1
                    continue
                if quote is not None:
                    if c == "\\":
                        i += 2
                        continue
                    if c == quote:
                        quote = None
                    elif quote == '"' and text.startswith("//", i):
                        E["string"].append((no, i, "rep", ".."))
                        i += 2
                        continue
                    elif c in "()":
                        E["paren"].append((no, i, "rep", "."))
                    i += 1
                    continue
                if text.startswith("/*", i):
                    in_comment = True
                    i += 2
                    continue
                if text.startswith("//", i):
                    break
                if c in "\"'":
                    if i > 0 and text[i - 1] in IDENT:
                        E["literal"].append((no, i, "ins", " "))
                    quote = c
                    quote_col = i
                    i += 1
                    continue
                if c in IDENT:
                    j = i
                    while j < n and text[j] in IDENT:
                        j += 1
                    if not c.isdigit() and j < n:
                        if text.startswith("/*", j) or text.startswith("//", j):
                            E["namecomment"].append((no, j, "ins", " "))
                        elif text[j] == "\\" and j == n - 1:
                            E["backslash"].append((no, j, "ins", " "))
                    i = j
                    continue
                if c in "{}":
                    step = 1 if c == "{" else -1
                    depth["ifelse"] = max(0, depth["ifelse"] + step)
                    if directive:
                        E["macro"].append((no, i, "rep", " "))
                        macro_net += step
                        if macro_first is None:
                            macro_first = no
                    else:
                        depth["macro"] = max(0, depth["macro"] + step)
                i += 1
            continued = text.endswith("\\")
            if directive and not continued and macro_net != 0:
                E["macro-marks"].append((macro_first,))
            if quote is not None and not continued:
                E["quote"].append((no, quote_col, "rep", " "))
                quote = None
        return E

    def stage_lines(self, stage, extra):
        """The file's lines with the rewrites of every stage up to stage;
        extra holds the rewrites of stages that depend on the misses."""
        E = dict(self.edits())
        E.update(extra)
        names = [s for s, _ in STAGES]
        upto = names[:names.index(stage) + 1]
        chosen = []
        for s in upto:
            if s in ("ifelse", "macro"):
                continue
            chosen += E.get(s, [])
        if "macro" in upto:
            chosen += E.get("macro", []) + E.get("macro-fix", [])
        elif "ifelse" in upto:
            chosen += E.get("ifelse-fix", [])
        return apply_edits(self.lines, chosen)

    def stage_lines_of(self, stage, extra):
        """The lines that the rewrites of stage itself touch."""
        E = dict(self.edits())
        E.update(extra)
        if stage in ("ifelse", "macro"):
            return sorted({e[0] for e in E.get(stage + "-marks", [])})
        return sorted({e[0] for e in E.get(stage, [])})


def apply_edits(lines, edits):
    out = list(lines)
    by_line = collections.defaultdict(list)
    for e in edits:
        by_line[e[0]].append(e)
    for no, es in by_line.items():
        text = out[no - 1]
        # From the right, so that columns stay valid; at one column a
        # replacement goes before an insertion.
        for _, col, kind, s in sorted(es, key=lambda e: (e[1], e[2] == "rep"), reverse=True):
            if kind == "app":
                text = text + s
            elif kind == "ins":
                text = text[:col] + s + text[col:]
            else:
                text = text[:col] + s + text[col + len(s):]
        out[no - 1] = text
    return out


# ------------------------------------------------------------ experiments

PROBE = f"zz_recall_probe_{os.getpid()}.c"


def probe(binary, src, lines):
    """Scans lines as a file beside src's file: {(name, line)} defined."""
    folder = os.path.dirname(src.path)
    path = os.path.join(folder, PROBE)
    with open(path, "w", encoding="latin-1") as f:
        f.write("\n".join(lines))
    try:
        run = subprocess.run([binary, "-s", PROBE], cwd=folder, capture_output=True,
                             encoding="latin-1", timeout=120)
    finally:
        os.unlink(path)
    try:
        entries = read_summary(run.stdout.split("\n"), src.path)
    except ValueError:
        entries = []  # a run that did not finish finds nothing
    return {(e[2], e[1]) for e in entries if e[0] == PROBE and e[1] > 0}


def explain(binary, src, misses):
    """Puts each (name, line) of misses, definitions in src that binary
    missed in the run over the corpus, down to a cause:
    {(name, line): (cause, line of the construct or None)}."""
    out = {}
    left = set(misses)
    found = probe(binary, src, src.lines)
    for m in sorted(left & found):
        out[m] = ("found when its file is scanned alone (state from other files)", None)
    left -= found
    extra = {"kr": []}
    for name, line in sorted(left, key=lambda m: m[1]):
        for kr in src.kr_lines(line, name):
            extra["kr"].append((kr, len(src.lines[kr - 1]), "app", ";"))
    for stage, cause in STAGES:
        if not left:
            break
        marks = src.stage_lines_of(stage, extra)
        if not marks:
            continue
        found = probe(binary, src, src.stage_lines(stage, extra))
        for m in sorted(left & found):
            before = [x for x in marks if x <= m[1]] or marks
            # A brace count stays off once it is off: the first place
            # shows it; a literal or comment misleads only for a while.
            out[m] = (cause, before[0] if stage in ("ifelse", "macro") else before[-1])
        left -= found
    if left:
        # Renamed: a name that the scanner knows as something else.
        lines = src.stage_lines(STAGES[-1][0], extra)
        renamed = {}
        for name, line in left:
            new = "zz_" + name
            text = lines[line - 1]
            # The name before its '(', else its last place on the line.
            at = [m.start() for m in re.finditer(
                r"(?<![A-Za-z0-9_$])" + re.escape(name) + r"(?![A-Za-z0-9_$])", text)]
            call = [a for a in at if text[a + len(name):].lstrip().startswith("(")]
            if at:
                a = (call or at)[-1]
                lines[line - 1] = text[:a] + new + text[a + len(name):]
            renamed[(new, line)] = (name, line)
        found = probe(binary, src, lines)
        text = "\n".join(src.lines)
        for m in sorted(set(renamed) & found):
            name = renamed[m][0]
            if re.search(r"\b(struct|union|enum)\s+" + re.escape(name) + r"\b", text):
                cause = "name is also a struct, union or enum tag (found when renamed)"
            else:
                cause = "name known to the scanner as something else (found when renamed)"
            out[renamed[m]] = (cause, None)
            left.discard(renamed[m])
    for m in left:
        out[m] = ("other", None)
    return out


# ------------------------------------------------------------- the check


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--name", required=True)
    ap.add_argument("--root", required=True)
    ap.add_argument("--files", required=True)
    ap.add_argument("--ctags", required=True)
    ap.add_argument("--vintra", action="append", required=True)
    ap.add_argument("--examples", type=int, default=3)
    args = ap.parse_args()

    with open(args.files) as f:
        files = [x for x in f.read().split("\n") if x]
    sources = {}

    def source(path):
        if path not in sources:
            sources[path] = Source(os.path.join(args.root, path))
        return sources[path]

    defs = load_ctags(args.ctags)
    count = collections.Counter(name for name, _, _ in defs)
    kept = []
    skipped = collections.Counter()
    for name, path, line in defs:
        if not path.endswith(".c"):
            continue
        if count[name] != 1:
            skipped["name defined more than once"] += 1
            continue
        src = source(path)
        end = src.header_end(line, name)
        if end is None:
            skipped["no parameter list after the name"] += 1
            continue
        if not src.has_return_type(line, name):
            skipped["no type before the name (a macro call)"] += 1
            continue
        brace = src.brace_after(end[0], end[1])
        if brace is None:
            skipped["no body brace after the header"] += 1
            continue
        bl, bc = brace
        if src.lines[bl - 1][:bc].strip():
            skipped["'{' not first on its line"] += 1
            continue
        kept.append((name, path, line, end))
    kept.sort(key=lambda d: (d[1], d[2]))
    ctags_at = {(name, os.path.basename(path), line) for name, path, line in defs}

    nlines = 0
    for path in files:
        with open(os.path.join(args.root, path), "rb") as f:
            nlines += f.read().count(b"\n")
    ncfiles = sum(1 for p in files if p.endswith(".c"))
    by_base = collections.defaultdict(list)
    for path in files:
        by_base[os.path.basename(path)].append(path)

    print(f"== {args.name}: {len(files)} files ({ncfiles} .c), {nlines} lines")
    print(f"ctags function definitions: {len(defs)}; in .c files and kept "
          f"(name defined once, '{{' opens its line): {len(kept)}")
    for why, n in skipped.most_common():
        print(f"  not kept: {why}: {n}")

    results = []
    for spec in args.vintra:
        label, binary, report = spec.split("=", 2)
        results.append((label, check(args, label, binary, report, kept, ctags_at, source,
                                     by_base)))
    if len(results) == 2:
        compare(args, results[0], results[1], kept, source)
    print()
    for label, r in results:
        print(f"ROW | {args.name} | {label} | {len(files)} | {nlines} | {len(kept)} | "
              f"{r['recall']:.2f} % | {r['precision']:.2f} % | {r['top']} |")


def header_cause(name, line, end, src):
    """The cause of a miss that the header's own text shows, or None."""
    ln, col, nested = end
    if not re.search(r"(?<![A-Za-z0-9_$])" + re.escape(name) + r"\s*\(", src.lines[line - 1]):
        return "header's ( not on the line of the name"
    if nested:
        header = " ".join(src.lines[line - 1:ln])
        header = header[header.find(name) + len(name):]
        if re.search(r"\(\s*[*^]", header):
            return "function-pointer parameter"
        return "other parenthesis inside the parameter list (function-typed parameter, macro)"
    rest, left_open = src.rest_after(ln, col)
    if rest:
        return "header's ) not at line end (attribute or macro after it)"
    if left_open:
        return "header's ) not at line end (comment after it left open)"
    return None


def false_kind(entry, by_base, source):
    """What a function that vintra defines and ctags does not is, read
    from the line of its origin: (kind, path of the file or None)."""
    mod, line, name, _ = entry
    call = re.compile(r"(?<![A-Za-z0-9_$])" + re.escape(name) + r"\s*\(")
    for path in by_base.get(os.path.basename(mod), []):
        src = source(path)
        if line > len(src.lines) or not call.search(src.lines[line - 1]):
            continue
        src.edits()
        if re.match(r"\s*#\s*define\b", src.lines[line - 1]):
            return "a #define line", path
        if src.depth_at[line] > 0:
            return "a call inside braces (a body or an initializer) taken for a header", path
        return "a macro call or declaration at file level taken for a header", path
    return "source line not found (a header reached through a path, or another file)", None


def check(args, label, binary, report, kept, ctags_at, source, by_base):
    summary = load_summary(report)
    defined = [e for e in summary if e[1] > 0]
    listed_at = {(e[2], os.path.basename(e[0]), e[1]) for e in defined}
    listed = {e[2]: (e[0], e[1]) for e in defined}
    found = []
    missed = []
    for d in kept:
        name, path, line, _ = d
        (found if (name, os.path.basename(path), line) in listed_at else missed).append(d)
    recall = 100.0 * len(found) / max(1, len(kept))
    true_pos = [e for e in defined if (e[2], os.path.basename(e[0]), e[1]) in ctags_at]
    precision = 100.0 * len(true_pos) / max(1, len(defined))

    print()
    print(f"-- {label}: {binary}")
    print(f"recall:    {len(found)} of {len(kept)} kept definitions listed at "
          f"their module and line: {recall:.2f} %  (target >= 99 %)")
    print(f"precision: {len(true_pos)} of {len(defined)} functions vintra defines "
          f"(line > 0) are ctags definitions there: "
          f"{precision:.2f} %  (target >= 99 %)")
    typed = [e for e in true_pos if e[3] == "define"]
    if typed:
        print(f"  of those found, typed [define] (the name was met in a macro first): "
              f"{len(typed)}, e.g. " + ", ".join(f"{e[0]}:{e[1]} {e[2]}()" for e in typed[:3]))

    # cause -> [(name, path, line, line of the construct, note)]
    causes = collections.defaultdict(list)
    by_file = collections.defaultdict(list)
    for name, path, line, end in missed:
        src = source(path)
        if name in listed:
            mod, at = listed[name]
            causes["name listed at another place (defined twice for vintra)"].append(
                (name, path, line, None, f"vintra lists {name} at {mod}:{at}"))
            continue
        cause = header_cause(name, line, end, src)
        if cause:
            causes[cause].append((name, path, line, None, None))
            continue
        by_file[path].append((name, line))
    for path, misses in sorted(by_file.items()):
        src = source(path)
        for (name, line), (cause, at) in sorted(explain(binary, src, misses).items(),
                                                key=lambda kv: kv[0][1]):
            causes[cause].append((name, path, line, at, None))

    print(f"misses by cause ({len(missed)}):")
    ranked = sorted(causes.items(), key=lambda kv: -len(kv[1]))
    for cause, items in ranked:
        nfiles = len({it[1] for it in items})
        print(f"  {len(items):6d}  {cause}  ({nfiles} files)")
        shown_files = set()
        for name, path, line, at, note in items:
            if len(shown_files) >= args.examples:
                break
            if path in shown_files:
                continue
            shown_files.add(path)
            text = source(path).lines[line - 1].strip()
            print(f"            {path}:{line}: {text[:72]}")
            if note:
                print(f"              {note}")
            elif at is not None and at != line:
                cause_text = source(path).lines[at - 1].strip()
                print(f"              from {path}:{at}: {cause_text[:68]}")

    false_pos = [e for e in defined if (e[2], os.path.basename(e[0]), e[1]) not in ctags_at]
    if false_pos:
        print(f"functions vintra defines that ctags does not list there ({len(false_pos)}):")
        kinds = collections.defaultdict(list)
        for e in false_pos:
            kind, where = false_kind(e, by_base, source)
            kinds[kind].append((e, where))
        for kind, items in sorted(kinds.items(), key=lambda kv: -len(kv[1])):
            print(f"  {len(items):6d}  {kind}")
            for (mod, line, name, typ), where in items[:args.examples]:
                text = source(where).lines[line - 1].strip()[:60] if where else ""
                print(f"            {where or mod}:{line}: {name}() [{typ}]: {text}")
    top = "; ".join(f"{c} {len(i)}" for c, i in ranked[:3]) or "none"
    return {"recall": recall, "precision": precision, "top": top,
            "found": {(d[0], d[1], d[2]) for d in found},
            "false": {(e[0], e[1], e[2]) for e in false_pos}}


def compare(args, a, b, kept, source):
    (la, ra), (lb, rb) = a, b
    gained = [d for d in kept if (d[0], d[1], d[2]) in rb["found"] - ra["found"]]
    lost = [d for d in kept if (d[0], d[1], d[2]) in ra["found"] - rb["found"]]
    print()
    print(f"-- {lb} against {la}: {len(gained)} definitions found by {lb} only, "
          f"{len(lost)} by {la} only")
    for name, path, line, _ in lost[:20]:
        print(f"  found by {la} only: {path}:{line}: {source(path).lines[line - 1].strip()[:60]}")
    more = sorted(rb["false"] - ra["false"], key=lambda e: (e[0], e[1]))
    print(f"functions that {lb} defines and ctags does not list, {la} not: {len(more)}; "
          f"the other way: {len(ra['false'] - rb['false'])}")
    for mod, line, name in more[:20]:
        print(f"  defined by {lb} only: {mod}:{line}: {name}()")


if __name__ == "__main__":
    main()
