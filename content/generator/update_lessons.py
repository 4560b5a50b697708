"""The violin update set: lessons added for apps older than its version."""

from routine import Routine as R

VERSION = "1.1.0"

# The app labels frets 5 to 7 as first-position fingers and only the fourth finger above
# them, so the lesson moves the fourth finger up to third (and second) position on the E
# string and keeps every other note in first position, without open strings.
THIRD_POSITION = ("v08", "Fourth-Finger Shifts", "third_position", [
    R("v0801", "Shifting on the E String", "shift_e_string", bpm=66, fifths=2,
      fretlimit=11, lowest_fret=1, minimum_easy_fret=1, music="""
        F#5:q G5 A5 B5 | D6:h B5 | A5:q G5 F#5 A5 | B5:h D6 |
        D6:q B5 A5 G5 | F#5:w""", labels="""
        1¹ L2¹ 3¹ 4¹ | 4³ 4¹ | 3¹ L2¹ 1¹ 3¹ |
        4¹ 4³ | 4³ 4¹ 3¹ L2¹ | 1¹"""),
    R("v0802", "Fourth Finger Up to C and D", "up_to_c_and_d", bpm=66, fifths=1,
      fretlimit=11, lowest_fret=1, minimum_easy_fret=1, music="""
        G5:q A5 B5 C6 | B5 A5 G5:h | G5:q A5 B5 D6 | B5:h G5 | E5:w""", labels="""
        L2¹ 3¹ 4¹ 4² | 4¹ 3¹ L2¹ | L2¹ 3¹ 4¹ 4³ |
        4¹ L2¹ | 4¹"""),
    R("v0803", "Twinkle in D, No Open Strings", "twinkle_in_d", bpm=76, fifths=2,
      fretlimit=11, lowest_fret=1, minimum_easy_fret=1, music="""
        D5:q D5 A5 A5 | B5 B5 A5:h | G5:q G5 F#5 F#5 | E5 E5 D5:h |
        A5:q A5 G5 G5 | F#5 F#5 E5:h | A5:q A5 G5 G5 | F#5 F#5 E5:h |
        D5:q D5 A5 A5 | B5 B5 A5:h | G5:q G5 F#5 F#5 | E5 E5 D5:h""", labels="""
        3¹ 3¹ 3¹ 3¹ | 4¹ 4¹ 3¹ | L2¹ L2¹ 1¹ 1¹ |
        4¹ 4¹ 3¹ | 3¹ 3¹ L2¹ L2¹ | 1¹ 1¹ 4¹ |
        3¹ 3¹ L2¹ L2¹ | 1¹ 1¹ 4¹ | 3¹ 3¹ 3¹ 3¹ |
        4¹ 4¹ 3¹ | L2¹ L2¹ 1¹ 1¹ | 4¹ 4¹ 3¹"""),
    R("v0804", "D Arpeggio up to Third Position", "d_major_arpeggio", bpm=66, fifths=2,
      fretlimit=11, lowest_fret=1, minimum_easy_fret=1, music="""
        D5:q F#5 A5 D6 | D6 A5 F#5 D5 | E5 G5 B5 D6 | D6:h. B5:q |
        A5 F#5 E5 D5 | D5:w""", labels="""
        3¹ 1¹ 3¹ 4³ | 4³ 3¹ 1¹ 3¹ | 4¹ L2¹ 4¹ 4³ |
        4³ 4¹ | 3¹ 1¹ 4¹ 3¹ | 3¹"""),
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
