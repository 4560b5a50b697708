#!/usr/bin/env bash
# Times velmora-tool import as a whole process on a long étude as a notation program writes it:
# 1800 measures of 4/4, 10 000 notes (eighths, quarters, halves, dotted rhythms, a double stop
# every 18 measures, with stems, beams, slurs and dynamics), RUNS times, writing its 57 routines
# into a new folder under DIR (default: the temporary folder, $TMPDIR or /tmp):
#   bench/importer/import_command.sh BUILD [RUNS] [DIR]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
if [ -n "${3:-}" ]; then
  work=$(mktemp -d -p "$3")
else
  work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
df -h --output=source,fstype,target "$work" | tail -1
python3 - "$work/etude.musicxml" <<'PY'
import sys
steps = [("G", 3), ("A", 3), ("B", 3), ("C", 4), ("D", 4), ("E", 4), ("F", 4), ("G", 4),
         ("A", 4), ("B", 4), ("C", 5), ("D", 5), ("E", 5), ("F", 5), ("G", 5), ("A", 5)]
# Measure patterns in eighths (2 divisions per quarter): 8 eighths; a dotted quarter, three
# eighths and a quarter; a quarter, two eighths and two quarters, opening with a double stop (a
# fifth); a half, two eighths and a quarter.
patterns = [[1] * 8, [3, 1, 1, 1, 2], [2, 1, 1, 2, 2], [4, 1, 1, 2]]
types = {1: ("eighth", 0), 2: ("quarter", 0), 3: ("quarter", 1), 4: ("half", 0)}
out = ['<?xml version="1.0" encoding="UTF-8"?><score-partwise version="3.1"><work>'
       '<work-title>Long Etude</work-title></work><part-list><score-part id="P1"><part-name>'
       'Violin</part-name></score-part></part-list><part id="P1">']
k = notes = 0
for m in range(1, 1801):
    out.append(f'<measure number="{m}" width="320">')
    if m == 1:
        out.append('<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time>'
                   '<beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign>'
                   '<line>2</line></clef></attributes><direction><direction-type><metronome>'
                   '<beat-unit>quarter</beat-unit><per-minute>100</per-minute></metronome>'
                   '</direction-type><sound tempo="100"/></direction>')
    if m % 16 == 0:
        out.append('<direction><direction-type><dynamics><mf/></dynamics></direction-type>'
                   '</direction>')
    pattern = patterns[m % 4]
    x = 20
    for i, d in enumerate(pattern):
        step, octave = steps[k % 16]
        k += 1
        t, dot = types[d]
        beam = '<beam number="1">%s</beam>' % ("begin" if i % 2 == 0 else "end") if d == 1 else ""
        slur = '<notations><slur type="start"/></notations>' if i == 0 else ""
        out.append(f'<note default-x="{x}"><pitch><step>{step}</step><octave>{octave}</octave>'
                   f'</pitch><duration>{d}</duration><voice>1</voice><type>{t}</type>'
                   + "<dot/>" * dot + f'<stem>up</stem>{beam}{slur}</note>')
        notes += 1
        if m % 18 == 2 and i == 0:
            s2, o2 = steps[(k - 1 + (4 if (k - 1) % 16 < 11 else -4)) % 16]
            out.append(f'<note default-x="{x}"><chord/><pitch><step>{s2}</step><octave>{o2}'
                       f'</octave></pitch><duration>{d}</duration><voice>1</voice>'
                       f'<type>{t}</type><stem>up</stem></note>')
            notes += 1
        x += 35
    out.append('</measure>')
out.append('</part></score-partwise>')
open(sys.argv[1], "w").write("".join(out))
print(f"measures: 1800, notes: {notes}")
PY
"$build/tool/velmora-tool" import "$work/etude.musicxml" --out "$work/etude.xml" |
  python3 -c 'import json,sys; r=json.load(sys.stdin); print("routines:", len(r["routines"]), "notes:", r["notes"])'
for _ in $(seq "$runs"); do
  /usr/bin/time -f "%e s wall, %U s user, %S s system, %M KiB" "$build/tool/velmora-tool" import \
    "$work/etude.musicxml" --out "$work/etude.xml" > /dev/null
done
