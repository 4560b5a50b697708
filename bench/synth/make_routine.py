#!/usr/bin/env python3
"""Writes the render benchmark's fixture: a data folder with one violin routine of 320 notes
(quarters and eighths over the four strings, 120 bpm) and a MIDI file of the same notes as the
player sounds them (a leading quarter rest, each note held to the next, velocity 100 as volume
10 gives, program 40), for the fluidsynth command.

Usage: make_routine.py OUT_DIR   (writes OUT_DIR/data/ and OUT_DIR/routine.mid)
"""
import os
import struct
import sys

NOTES = 320
BPM = 120
DIVISIONS = 2  # a quarter is 2, an eighth 1
PROGRAM = 40  # the violin's bowed voice
VELOCITY = 100  # round(127 * sqrt(10 / 16))
OPEN = [("E", 5, 76), ("A", 4, 69), ("D", 4, 62), ("G", 3, 55)]  # strings 1 to 4
NAMES = [("C", 0), ("C", 1), ("D", 0), ("D", 1), ("E", 0), ("F", 0),
         ("F", 1), ("G", 0), ("G", 1), ("A", 0), ("A", 1), ("B", 0)]


def notes():
    seed = 12345
    out = []
    for _ in range(NOTES):
        seed = (seed * 1664525 + 1013904223) % 2**32
        string = (seed >> 8) % 4
        fret = (seed >> 12) % 8
        eighth = (seed >> 20) % 3 == 0
        out.append((string + 1, fret, OPEN[string][2] + fret, 1 if eighth else 2))
    return out


def pitch(key):
    step, alter = NAMES[key % 12]
    text = "<step>%s</step>" % step
    if alter:
        text += "<alter>1</alter>"
    return text + "<octave>%d</octave>" % (key // 12 - 1)


def routine_xml(ns):
    notation, tab = [], []
    measure, filled = 0, 8  # eighths per 4/4 measure
    for string, fret, key, length in ns:
        if filled + length > 8:
            if measure:
                notation.append("</measure>")
                tab.append("</measure>")
            measure += 1
            filled = 0
            notation.append('<measure number="%d" width="300">' % measure)
            tab.append('<measure number="%d">' % measure)
            if measure == 1:
                notation.append(
                    "<attributes><divisions>%d</divisions><key><fifths>0</fifths></key>"
                    "<time><beats>4</beats><beat-type>4</beat-type></time>"
                    "<clef><sign>G</sign><line>2</line></clef></attributes>" % DIVISIONS)
                lines = "".join(
                    '<staff-tuning line="%d"><tuning-step>%s</tuning-step>'
                    "<tuning-octave>%d</tuning-octave></staff-tuning>" % (4 - i, s, o)
                    for i, (s, o, _) in enumerate(OPEN))
                tab.append(
                    "<attributes><divisions>%d</divisions><time><beats>4</beats>"
                    "<beat-type>4</beat-type></time><clef><sign>TAB</sign><line>5</line></clef>"
                    "<staff-details><staff-lines>4</staff-lines>%s</staff-details>"
                    "</attributes>" % (DIVISIONS, lines))
        kind = "eighth" if length == 1 else "quarter"
        x = 20 + filled * 34
        notation.append('<note default-x="%d"><pitch>%s</pitch><duration>%d</duration>'
                        "<voice>1</voice><type>%s</type><stem>up</stem></note>"
                        % (x, pitch(key), length, kind))
        tab.append('<note default-x="%d"><pitch>%s</pitch><duration>%d</duration>'
                   "<voice>1</voice><type>%s</type><notations><technical><string>%d</string>"
                   "<fret>%d</fret></technical></notations></note>"
                   % (x, pitch(key), length, kind, string, fret))
        filled += length
    notation.append("</measure>")
    tab.append("</measure>")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<score-partwise version="3.1">'
            '<part-list><score-part id="P1"><part-name>Violin</part-name></score-part>'
            '<score-part id="P2"><part-name>Violin tablature</part-name></score-part>'
            '</part-list><part id="P1">' + "".join(notation) + '</part><part id="P2">'
            + "".join(tab) + "</part></score-partwise>\n")


def variable(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def midi(ns):
    ticks_per_quarter = 480
    events = [(0, b"\xff\x51\x03" + (60_000_000 // BPM).to_bytes(3, "big")),
              (0, bytes([0xC0, PROGRAM]))]
    t = ticks_per_quarter  # the leading quarter rest
    for _, _, key, length in ns:
        d = length * ticks_per_quarter // DIVISIONS
        events.append((t, bytes([0x90, key, VELOCITY])))
        events.append((t + d, bytes([0x80, key, 0])))
        t += d
    events.sort(key=lambda e: (e[0], e[1][0] != 0x80))  # a note off before the next note on
    track, now = b"", 0
    for at, data in events:
        track += variable(at - now) + data
        now = at
    track += variable(0) + b"\xff\x2f\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks_per_quarter)
            + b"MTrk" + struct.pack(">I", len(track)) + track)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    ns = notes()
    os.makedirs(os.path.join(out, "data", "bench"), exist_ok=True)
    seconds = (sum(n[3] for n in ns) / DIVISIONS + 1) * 60 // BPM
    with open(os.path.join(out, "data", "content.xml"), "w") as f:
        f.write('<?xml version="1.0"?>\n<content>\n  <lesson id="b01" name="Bench">\n'
                '    <routine id="b0101" name="Bench Routine" file="bench/routine.xml" '
                'bpm="%d" runtime="%d" instrument="violin" fretlimit="8" '
                'minimumEasyFret="0"/>\n  </lesson>\n</content>\n' % (BPM, seconds))
    with open(os.path.join(out, "data", "bench", "routine.xml"), "w") as f:
        f.write(routine_xml(ns))
    with open(os.path.join(out, "routine.mid"), "wb") as f:
        f.write(midi(ns))


if __name__ == "__main__":
    main()
