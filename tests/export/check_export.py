"""Checks vintra's --format=json and --format=dot against its own report.

  check_export.py VINTRA SOURCE_DIR consistency   every golden case and examples/
  check_export.py VINTRA SOURCE_DIR cases         names, paths and graphs made here
  check_export.py VINTRA SOURCE_DIR examples_dot  doc/examples.dot is fresh
  check_export.py VINTRA SOURCE_DIR readme_jq     the README's jq line answers

For each set of files the report (with -o, so that every function has a
verbose entry), the JSON document and the DOT graph are made with the same
include options, and:
- the function summary rebuilt from the JSON equals the report's, line for
  line; so do the globals with their uses, the source file summary's module
  and header lines, and each verbose entry (users, calls as the report cuts
  them, parameters, locals and globals used);
- callers are exactly the inverse of calls;
- every DOT edge is a calls entry of the JSON and every calls entry an edge;
  the nodes are the functions, dashed exactly when they have no line, and
  each defined function sits in the cluster of its module;
- the document validates against doc/vintra.schema.json and `dot -Tsvg`
  accepts the graph.
Text of the report is compared after the document's rule for bytes that
are not UTF-8 (each becomes U+FFFD), implemented here anew.

Exit status 77 (skip) when python3-jsonschema or Graphviz is missing.
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("SKIP: python3-jsonschema is not installed")
    sys.exit(77)
if shutil.which("dot") is None:
    print("SKIP: Graphviz (dot) is not installed")
    sys.exit(77)

VINTRA = os.path.abspath(sys.argv[1])
SOURCE = os.path.abspath(sys.argv[2])
WORDS = os.path.join(os.path.dirname(VINTRA), "res_word.txt")
with open(os.path.join(SOURCE, "doc", "vintra.schema.json"), encoding="utf-8") as f:
    SCHEMA = json.load(f)
jsonschema.Draft202012Validator.check_schema(SCHEMA)
VALIDATOR = jsonschema.Draft202012Validator(SCHEMA)

failures = []


def fail(where, what):
    failures.append(f"{where}: {what}")


# ------------------------------------------------------------------ text


def utf8_length(b, i):
    """Length of the well-formed UTF-8 sequence at b[i] (not ASCII), or 0."""
    for n in (2, 3, 4):
        try:
            if len(b[i:i + n].decode("utf-8")) == 1 and i + n <= len(b):
                return n
        except UnicodeDecodeError:
            pass
    return 0


def clean(b):
    """Bytes as the document gives them: each stray byte is U+FFFD."""
    out, i = [], 0
    while i < len(b):
        if b[i] < 0x80:
            out.append(chr(b[i]))
            i += 1
            continue
        n = utf8_length(b, i)
        if n:
            out.append(b[i:i + n].decode("utf-8"))
            i += n
        else:
            out.append("\ufffd")
            i += 1
    return "".join(out)


def dot_clean(b):
    """As clean(), and control characters are U+FFFD too (DOT labels)."""
    return "".join("\ufffd" if ord(c) < 0x20 or ord(c) == 0x7F else c
                   for c in clean(b))


def module_or_unknown(m):
    return "[unknown]" if m is None else m


def cut_call(name):
    return name if len(name.encode("utf-8")) <= 20 else name[:17] + "..."


# ------------------------------------------------------------ the report

RULE = re.compile(rb"^[-=]{10,}$")


def field(raw):
    """A module name field of at least 12 bytes, its padding dropped."""
    return raw if len(raw) > 12 else raw.rstrip(b" ")


def section(lines, title):
    """The lines of a section after its title and its '=' rule."""
    for i, line in enumerate(lines):
        if line.strip() == title:
            return lines[i + 2:]
    return []


def users_lines(lines, i):
    """Module groups ("        {mod}  n n") and continuation lines from
    lines[i]; returns the groups and the index after them."""
    groups = []
    while i < len(lines):
        m = re.match(rb"^        \{(.*)\}  ([-\d ]*)$", lines[i])
        if m:
            groups.append([clean(field(m.group(1))), [int(x) for x in m.group(2).split()]])
        elif re.match(rb"^ {24}[-\d ]+$", lines[i]) and groups:
            groups[-1][1].extend(int(x) for x in lines[i].split())
        else:
            break
        i += 1
    return groups, i


def parse_report(out):
    lines = out.split(b"\n")
    r = {"files": [], "globals": [], "summary": [], "verbose": {}}
    for line in lines:
        m = re.match(rb"^Module \d+: (.*)$|^((?:  )+)Header: (.*)$", line)
        if m:
            r["files"].append(clean(m.group(0)))
    g = section(lines, b"G L O B A L  V A R I A B L E S / C O N S T A N T S")
    i = 0
    while i < len(g) and not RULE.match(g[i]):
        m = re.match(rb"^     (\S+) \[(.*)\]     $", g[i])
        if not m:
            raise ValueError(f"globals row {g[i]!r}")
        groups, i = users_lines(g, i + 1)
        r["globals"].append([clean(m.group(1)), clean(m.group(2)), groups])
    s = section(lines, b"F U N C T I O N  S U M M A R Y")[2:]
    for line in s:
        if RULE.match(line):
            break
        m = re.match(rb"^\{(.*)\}   :   (?: (\d+) *|\[NONE\])   :   (.*)\(\)  \[(.*)\]$", line)
        if not m:
            raise ValueError(f"summary row {line!r}")
        r["summary"].append([clean(field(m.group(1))),
                             int(m.group(2)) if m.group(2) else None,
                             clean(m.group(3)), clean(m.group(4))])
    v = section(lines, b"F U N C T I O N S")
    i = 0
    while i < len(v):
        m = re.match(rb"^(.*)\(\)  \[(.*)\] : \{(.*)\} : (-?\d+)$", v[i])
        if not m:
            i += 1
            continue
        name, module = m.group(1), m.group(3)
        e = {"users": [], "calls": [], "parameters": [], "locals": [], "globals": []}
        r["verbose"][clean(name)] = e
        i += 2  # the '=' rule
        part = None
        while i < len(v) and not v[i].startswith(b"====="):
            line = v[i]
            if line.startswith(b"   USERS:"):
                e["users"], i = users_lines(v, i + 1)
                continue
            if line.startswith(b"   CALLS:"):
                part = "calls"
            elif line == b"   INPUT PARAMETERS:":
                part = "parameters"
            elif line == b"   LOCAL VARIABLES:":
                part = "locals"
            elif line == b"   GLOBAL VARIABLES:":
                part = "globals"
            elif RULE.match(line) or line == b"     [NONE]":
                pass
            elif part == "calls":
                prefix = b"   {" + module.ljust(12) + b"}"
                for piece in line.split(prefix)[1:]:
                    e["calls"].append(clean(piece.strip()[:-2]))
            elif part == "parameters":
                pm = re.match(rb"^     (\S+) \[(.*)\]$", line)
                e["parameters"].append([clean(pm.group(1)), clean(pm.group(2))])
            elif part in ("locals", "globals"):
                pm = re.match(rb"^     (\S+) \[(.*)\]$", line)
                if pm:
                    e[part].append([clean(pm.group(1)), clean(pm.group(2)), []])
                else:
                    e[part][-1][2].extend(int(x) for x in line.split())
            i += 1
    return r


# --------------------------------------------------------------- the graph

QUOTED = rb'"((?:[^"\\]|\\.)*)"'


def unquote(b):
    return re.sub(rb'\\(["\\])', rb"\1", b)


def parse_dot(text):
    """Nodes {name: dashed}, edges, and clusters {name: label}; fails on
    any line that is not one of the forms vintra writes."""
    g = {"nodes": {}, "edges": [], "cluster_of": {}}
    lines = text.split(b"\n")
    if lines[0] != b'digraph "calls" {' or lines[-2:] != [b"}", b""]:
        raise ValueError("not a digraph of one statement list")
    label = None
    for line in lines[1:-2]:
        if line == b"  node [shape=box];":
            continue
        if line == b"  }":
            label = None
            continue
        m = re.fullmatch(rb'  subgraph "cluster_\d+" \{', line)
        if m:
            label = b""
            continue
        m = re.fullmatch(rb"    (label|tooltip)=" + QUOTED + rb";", line)
        if m:
            if m.group(1) == b"label":
                label = unquote(m.group(2)).decode("utf-8")
            continue
        m = re.fullmatch(rb"    " + QUOTED + rb";", line)
        if m:
            name = unquote(m.group(1)).decode("utf-8")
            g["nodes"][name] = False
            g["cluster_of"][name] = label
            continue
        m = re.fullmatch(rb"  " + QUOTED + rb" \[style=dashed\];", line)
        if m:
            g["nodes"][unquote(m.group(1)).decode("utf-8")] = True
            continue
        m = re.fullmatch(rb"  " + QUOTED + rb" -> " + QUOTED + rb";", line)
        if m:
            g["edges"].append((unquote(m.group(1)).decode("utf-8"),
                               unquote(m.group(2)).decode("utf-8")))
            continue
        raise ValueError(f"unexpected DOT line {line!r}")
    return g


def render(where, dot_text):
    r = subprocess.run(["dot", "-Tsvg"], input=dot_text, capture_output=True)
    if r.returncode != 0 or not r.stdout.startswith(b"<?xml"):
        fail(where, f"dot -Tsvg refuses the graph: {r.stderr.decode(errors='replace')}")


# ----------------------------------------------------------- comparisons


def run(args, cwd):
    return subprocess.run([VINTRA] + args, cwd=cwd, capture_output=True)


def document(where, out):
    try:
        doc = json.loads(out.decode("utf-8"))  # strict: valid UTF-8 only
    except (UnicodeDecodeError, json.JSONDecodeError) as e:
        fail(where, f"the document does not parse: {e}")
        return None
    for e in VALIDATOR.iter_errors(doc):
        fail(where, f"schema: {e.message} at {list(e.absolute_path)}")
    return doc


def files_of(modules):
    lines = []
    def walk(headers, depth):
        for h in headers:
            lines.append("  " * depth + "Header: " + h["name"])
            walk(h["headers"], depth + 1)
    for m in modules:
        lines.append(f"Module {m['number']}: {m['name']}")
        walk(m["headers"], 1)
    return lines


def compare(where, opts, files, cwd):
    """Report, document and graph of one run; returns the document."""
    words = ["--words=" + WORDS]
    text = run(words + opts + ["-o"] + files, cwd)
    js = run(words + opts + ["--format=json"] + files, cwd)
    dot = run(words + opts + ["--format=dot"] + files, cwd)
    if js.returncode != text.returncode or js.stderr != text.stderr:
        fail(where, f"JSON run: status {js.returncode}, stderr {js.stderr[:200]!r}; "
                    f"report: {text.returncode}, {text.stderr[:200]!r}")
    if dot.returncode != text.returncode or dot.stderr != text.stderr:
        fail(where, f"DOT run: status {dot.returncode}, stderr {dot.stderr[:200]!r}")
    doc = document(where, js.stdout)
    if doc is None:
        return None
    rep = parse_report(text.stdout)
    funcs = doc["functions"]

    if files_of(doc["modules"]) != rep["files"]:
        fail(where, f"modules {files_of(doc['modules'])} != report {rep['files']}")
    summary = [[module_or_unknown(f["module"]), f["line"], f["name"], f["type"]] for f in funcs]
    if summary != rep["summary"]:
        bad = next(i for i in range(min(len(summary), len(rep["summary"])) + 1)
                   if i >= len(summary) or i >= len(rep["summary"]) or summary[i] != rep["summary"][i])
        fail(where, f"function summary differs at row {bad}: "
                    f"{summary[bad:bad + 1]} != {rep['summary'][bad:bad + 1]}")
    glob_rows = [[g["name"], g["type"], [[module_or_unknown(u["module"]), u["lines"]] for u in g["uses"]]]
                 for g in doc["globals"]]
    if glob_rows != rep["globals"]:
        fail(where, "globals differ from the report's: "
                    + str([a for a, b in zip(glob_rows, rep["globals"]) if a != b][:2]
                          or (len(glob_rows), len(rep["globals"]))))
    for f in funcs:
        e = rep["verbose"].get(f["name"])
        if e is None:
            fail(where, f"{f['name']}: no verbose entry in the report")
            continue
        mine = {
            "users": [[module_or_unknown(u["module"]), u["lines"]] for u in f["users"]],
            "calls": [cut_call(c) for c in f["calls"]],
            "parameters": [[p["name"], p["type"]] for p in f["parameters"]],
            "locals": [[v["name"], v["type"], v["lines"]] for v in f["locals"]],
            "globals": [[v["name"], v["type"], v["lines"]] for v in f["globals"]],
        }
        for part in mine:
            if mine[part] != e[part]:
                fail(where, f"{f['name']}: {part} {mine[part]} != report {e[part]}")
    by_name = {f["name"]: f for f in funcs}
    for f in funcs:
        callers = sorted((g["name"] for g in funcs if f["name"] in g["calls"]),
                         key=lambda n: n.encode("utf-8"))
        if f["callers"] != callers:
            fail(where, f"{f['name']}: callers {f['callers']} are not those that call it {callers}")

    try:
        g = parse_dot(dot.stdout)
    except (ValueError, UnicodeDecodeError) as e:
        fail(where, f"DOT: {e}")
        return doc
    calls = {(f["name"], c) for f in funcs for c in f["calls"]}
    if len(g["edges"]) != len(set(g["edges"])):
        fail(where, "DOT: an edge is drawn twice")
    if set(g["edges"]) != calls:
        fail(where, f"DOT edges and calls differ: {sorted(set(g['edges']) ^ calls)[:5]}")
    if g["nodes"] != {f["name"]: f["line"] is None for f in funcs}:
        fail(where, "DOT nodes are not the functions, dashed when undefined")
    for name, label in g["cluster_of"].items():
        f = by_name.get(name)
        if f is not None and label != dot_clean(f["module"].encode("utf-8")):
            fail(where, f"DOT: {name} is in the cluster {label!r}, not {f['module']!r}")
    render(where, dot.stdout)
    return doc


def split_args(args):
    """The include options of a golden case's arguments, and its files;
    None for a case that is no report (learn mode, help, version)."""
    opts, i = [], 0
    while i < len(args) and args[i].startswith("-"):
        a = args[i]
        if a == "--":
            i += 1
            break
        if a in ("--help", "--version") or a.lower() == "-l":
            return None
        if a.lower() in ("-ip", "-f") or a == "--words":
            if a == "--words" and i + 1 == len(args):
                return None  # refused: the run prints nothing
            if a.lower() == "-ip" or a == "--words":
                opts += args[i:i + 2]
            i += 2
            continue
        if a.lower().startswith("-i") or a.lower() == "-n" or a.startswith("--words="):
            opts.append(a)
        elif a.startswith("--"):
            return None  # a bad long option: the run prints nothing
        i += 1
    return opts, args[i:]


def consistency():
    golden = os.path.join(SOURCE, "tests", "golden")
    checked = 0
    for case in sorted(os.listdir(golden)):
        path = os.path.join(golden, case, "args")
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            args = [a.decode() for a in f.read().split(b"\n")]
        if args and args[-1] == "":
            args.pop()
        split = split_args(args)
        if split is None:
            continue
        opts = split[0]
        own_words = os.path.join(golden, case, "res_word.txt")
        if os.path.isfile(own_words):
            opts = ["--words=" + own_words] + opts
        compare(f"golden/{case}", opts, split[1], os.path.join(golden, case))
        checked += 1
    files = sorted(os.path.relpath(p, SOURCE) for p in glob.glob(os.path.join(SOURCE, "examples", "*.c")))
    compare("examples", [], files, SOURCE)
    print(f"{checked} golden cases and examples/ checked")


# ----------------------------------------------------------------- cases


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text)


def reachable(doc, starts, depth, reverse):
    """The functions within depth calls of the starts (callers if reverse)."""
    funcs = {f["name"]: f for f in doc["functions"]}
    seen = {s: 0 for s in starts if s in funcs}
    frontier = list(seen)
    while frontier:
        nxt = []
        for n in frontier:
            if depth >= 0 and seen[n] >= depth:
                continue
            for m in funcs[n]["callers" if reverse else "calls"]:
                if m not in seen:
                    seen[m] = seen[n] + 1
                    nxt.append(m)
        frontier = nxt
    return set(seen)


def cases():
    tmp = tempfile.mkdtemp(prefix="vintra_export.")
    try:
        # Names with bytes above 127: a valid UTF-8 file name, one with a
        # stray byte, a header named in UTF-8 and a missing one named in
        # Latin-1, and a file name holding a tab.
        d = os.path.join(tmp, "names").encode()
        write(d + b"/caf\xc3\xa9.c",
              b'#include "ok\xc3\x89.h"\n#include "m\xe9.h"\n#include "m\xe9.h"\n'
              b"int brew(int cups)\n{\n  return pour(cups) + strength;\n}\n")
        write(d + b"/ok\xc3\x89.h", b"extern int strength;\nint pour(int);\n")
        write(d + b"/bad\xff\xc3.c", b"int pour(int n)\n{\n  return n * 2;\n}\n")
        write(d + b"/tab\there.c", b"int main()\n{\n  return brew(1);\n}\n")
        files = [b"bad\xff\xc3.c", b"caf\xc3\xa9.c", b"tab\there.c"]
        doc = compare("names", [], [os.fsdecode(f) for f in files], os.fsdecode(d))
        if doc:
            names = [m["name"] for m in doc["modules"]]
            if names != ["bad\ufffd\ufffd.c", "caf\u00e9.c", "tab\there.c"]:
                fail("names", f"module names {names}")
            cafe = doc["modules"][1]
            if [h["name"] for h in cafe["headers"]] != ["ok\u00c9.h"] or cafe["missing"] != ["m\ufffd.h"]:
                fail("names", f"headers {cafe['headers']}, missing {cafe['missing']}")
        dot = run(["--words=" + WORDS, "--format=dot"] + [os.fsdecode(f) for f in files], os.fsdecode(d))
        if b'label="tab\xef\xbf\xbdhere.c"' not in dot.stdout:
            fail("names", "DOT: the tab of a label is not U+FFFD")

        # A path and a name with a quote and a backslash.
        q = os.path.join(tmp, "paths")
        write(os.path.join(q, 'we"ird\\dir', 'x"\\y.c').encode(),
              b"void q(void)\n{\n  q();\n}\n")
        spec = 'we"ird\\dir/x"\\y.c'
        doc = compare("paths", [], [spec], q)
        if doc and (doc["modules"][0]["path"], doc["modules"][0]["name"]) != (spec, 'x"\\y.c'):
            fail("paths", f"module {doc['modules'][0]!r}")
        dot = run(["--words=" + WORDS, "--format=dot", spec], q).stdout
        if b'    label="x\\"\\\\y.c";\n    tooltip="we\\"ird\\\\dir/x\\"\\\\y.c";\n' not in dot:
            fail("paths", f"DOT label and tooltip not quoted as IDs: {dot!r}")

        # An empty run: no file opened, and no file named.
        for args, status in ((["nothing.c"], 2), ([], 0)):
            js = run(["--words=" + WORDS, "--format=json"] + args, tmp)
            doc = document("empty run", js.stdout)
            if js.returncode != status or not doc or doc["modules"] or doc["globals"] or doc["functions"]:
                fail("empty run", f"status {js.returncode}, document {js.stdout[:200]!r}")
            dot = run(["--words=" + WORDS, "--format=dot"] + args, tmp)
            if dot.stdout != b'digraph "calls" {\n  node [shape=box];\n}\n' or dot.returncode != status:
                fail("empty run", f"DOT {dot.stdout!r}, status {dot.returncode}")
            render("empty run", dot.stdout)

        # Recursion, without main: a calls itself, b and c call each other.
        r = os.path.join(tmp, "recursion")
        write(os.path.join(r, "r.c").encode(),
              b"int a(int n)\n{\n  return n ? a(n - 1) + b(n) : 0;\n}\n"
              b"int b(int n)\n{\n  return c(n) + d();\n}\n"
              b"int c(int n)\n{\n  return b(n - 1) + puts(\"c\");\n}\n"
              b"int d(void)\n{\n  return 0;\n}\n"
              b"int lone(void)\n{\n  return 1;\n}\n")
        doc = compare("recursion", [], ["r.c"], r)
        if doc:
            a = next(f for f in doc["functions"] if f["name"] == "a")
            if a["calls"] != ["a", "b"] or a["callers"] != ["a"]:
                fail("recursion", f"a calls {a['calls']}, callers {a['callers']}")
            # The cuts, against a walk of the document's calls.
            every = {f["name"] for f in doc["functions"]}
            cuts = [
                ([], every),
                (["--depth=1"], every),  # no main: nothing to count from
                (["--reverse"], every),
                (["--start=a"], reachable(doc, ["a"], -1, False)),
                (["--start=a", "--depth=1"], reachable(doc, ["a"], 1, False)),
                (["--start=a", "--depth=0"], {"a"}),
                (["--start=d", "--reverse"], reachable(doc, ["d"], -1, True)),
                (["--start=c", "--reverse", "--depth=2"], reachable(doc, ["c"], 2, True)),
                (["--start=lone", "--start=c"], reachable(doc, ["lone", "c"], -1, False)),
            ]
            calls = [(f["name"], c) for f in doc["functions"] for c in f["calls"]]
            for opts, want in cuts:
                out = run(["--words=" + WORDS, "--format=dot"] + opts + ["r.c"], r)
                g = parse_dot(out.stdout)
                if set(g["nodes"]) != want or out.returncode != 0:
                    fail("recursion", f"{opts}: nodes {sorted(g['nodes'])}, want {sorted(want)}")
                if set(g["edges"]) != {(x, y) for x, y in calls if x in want and y in want}:
                    fail("recursion", f"{opts}: edges {sorted(g['edges'])}")
            out = run(["--words=" + WORDS, "--format=dot", "--start=zz", "--start=d", "r.c"], r)
            if (out.returncode != 2 or b"zz" not in out.stderr
                    or set(parse_dot(out.stdout)["nodes"]) != {"d"}):
                fail("recursion", f"unknown --start: status {out.returncode}, {out.stderr!r}")

        # With main, --depth counts from it.
        m = os.path.join(tmp, "main")
        write(os.path.join(m, "m.c").encode(),
              b"int main()\n{\n  one();\n}\nint one()\n{\n  two();\n}\n"
              b"int two()\n{\n  three();\n}\nint other()\n{\n  two();\n}\n")
        doc = compare("main", [], ["m.c"], m)
        g = parse_dot(run(["--words=" + WORDS, "--format=dot", "--depth=1", "m.c"], m).stdout)
        if set(g["nodes"]) != {"main", "one"}:
            fail("main", f"--depth=1 from main draws {sorted(g['nodes'])}")
    finally:
        shutil.rmtree(tmp)


def examples_dot():
    files = sorted(os.path.relpath(p, SOURCE) for p in glob.glob(os.path.join(SOURCE, "examples", "*.c")))
    fresh = run(["--format=dot"] + files, SOURCE).stdout
    with open(os.path.join(SOURCE, "doc", "examples.dot"), "rb") as f:
        committed = f.read()
    if fresh != committed:
        fail("doc/examples.dot", "no longer what `vintra --format=dot examples/*.c` writes; "
             "remake it and doc/examples.svg as the README says")


def readme_jq():
    """The README's jq line, run as shown, prints the lines shown under it."""
    if shutil.which("jq") is None:
        print("SKIP: jq is not installed")
        sys.exit(77)
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    at = [i for i, l in enumerate(lines) if l.startswith("$ vintra --format=json") and "| jq" in l]
    if len(at) != 1:
        fail("README.md", f"{len(at)} lines of the form '$ vintra --format=json ... | jq ...'")
        return
    command = lines[at[0]][2:]
    shown = []
    for l in lines[at[0] + 1:]:
        if l.startswith("```"):
            break
        shown.append(l)
    bindir = tempfile.mkdtemp(prefix="vintra_jq.")
    try:
        os.symlink(VINTRA, os.path.join(bindir, "vintra"))
        env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""))
        r = subprocess.run(["bash", "-c", "set -o pipefail; " + command], cwd=SOURCE,
                           env=env, capture_output=True, text=True)
    finally:
        shutil.rmtree(bindir)
    if r.returncode != 0 or r.stdout.split("\n")[:-1] != shown:
        fail("README.md", f"`{command}` prints {r.stdout!r} (status {r.returncode}), "
                          f"the README shows {shown}")


{"consistency": consistency, "cases": cases, "examples_dot": examples_dot,
 "readme_jq": readme_jq}[sys.argv[3]]()
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
