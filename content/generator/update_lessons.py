"""The violin update set: lessons added for apps older than its version."""

from routine import Routine as R

VERSION = "1.1.0"

THIRD_POSITION = ("v08", "Third Position", "third_position", [
    R("v0801", "Shifting to Third Position", "shift_a_string", bpm=66,
      fifths=2, fretlimit=11, easy_offered=True, music="""
        A4:q B4 C#5 D5 | D5 E5/2 F#5/2 G5/2 | G5/2 F#5/2 E5/2 D5 | D5 C#5 B4 A4 | A4:w"""),
    R("v0802", "G Scale in Third Position", "g_major_scale", bpm=66, fifths=1,
      fretlimit=11, easy_offered=True, music="""
        G4/3:q A4/3 B4/3 C5/3 | D5/2 E5/2 F#5/2 G5/2 | G5/2 F#5/2 E5/2 D5/2 |
        C5/3 B4/3 A4/3 G4/3 | G4/3:w"""),
    R("v0803", "Twinkle in D, Third Position", "twinkle_in_d", bpm=76, fifths=2,
      fretlimit=11, minimum_easy_fret=5, easy_offered=True, music="""
        D5:q D5 A5 A5 | B5 B5 A5:h | G5:q G5 F#5 F#5 | E5 E5 D5:h |
        A5:q A5 G5 G5 | F#5 F#5 E5:h | A5:q A5 G5 G5 | F#5 F#5 E5:h |
        D5:q D5 A5 A5 | B5 B5 A5:h | G5:q G5 F#5 F#5 | E5 E5 D5:h"""),
    R("v0804", "G Arpeggio in Third Position", "g_major_arpeggio", bpm=66, fifths=1,
      fretlimit=11, easy_offered=True, music="""
        G4/3:q B4/3 D5/2 G5/2 | G5/2 D5/2 B4/3 G4/3 | C5/3:q E5/2 G5/2:h |
        D5/2:q F#5/2 D5/2 B4/3 | G4/3:w"""),
])

CROSS_TUNINGS = ("v09", "Cross-Tunings", "cross_tunings", [
    R("v0901", "Open Strings in A-E-A-E", "open_strings_aeae", bpm=72, fifths=3,
      tuning="A3-E4-A4-E5", music="""
        A3:q A3 E4 E4 | A4 A4 E5 E5 | A3+E4:h E4+A4 | A4+E5:w |
        E5:q A4 E4 A3 | A3+E4:h A3+E4 | E4+A4:h A4+E5 | A3+E4:w"""),
    R("v0902", "Old MacDonald in G-D-G-D", "old_macdonald_gdgd", bpm=88, fifths=1,
      tuning="G3-D4-G4-D5", music="""
        G4:q G4 G4 D4 | E4 E4 D4:h | B4:q B4 A4 A4 | G4:h. D4:q |
        G4:q G4 G4 D4 | E4 E4 D4:h | B4:q B4 A4 A4 | G4:w"""),
    R("v0903", "Yankee Doodle in G-D-G-D", "yankee_doodle_gdgd", bpm=96, fifths=1,
      tuning="G3-D4-G4-D5", music="""
        G4:q G4 A4 B4 | G4 B4 A4 D4 | G4 G4 A4 B4 | G4:h F#4 |
        G4:q G4 A4 B4 | C5 B4 A4 G4 | F#4 D4 E4 F#4 | G4:h G4"""),
    R("v0904", "Skip to My Lou in A-E-A-E", "skip_to_my_lou_aeae", bpm=96, fifths=3,
      tuning="A3-E4-A4-E5", music="""
        C#5:q C#5 A4 A4 | C#5 C#5 E5:h | B4:q B4 G#4 G#4 | B4 B4 D5:h |
        C#5:q C#5 A4 A4 | C#5 C#5 E5:h | B4:q C#5 D5 B4 | A3+E4:h A4+E5"""),
])

LESSONS = [THIRD_POSITION, CROSS_TUNINGS]
