"""The "sample" pack: the lessons a new learner gets on the first start."""

from routine import Routine as R

OPEN_STRINGS = ("v01", "Open Strings", "open_strings", [
    R("v0101", "Open Strings in Quarter Notes", "quarter_notes", bpm=72, music="""
        G3:q G3 G3 G3 | D4 D4 D4 D4 | A4 A4 A4 A4 | E5 E5 E5 E5 |
        A4 A4 A4 A4 | D4 D4 D4 D4 | G3 G3 G3 G3 | G3:w"""),
    R("v0102", "Long Bows: Half and Whole Notes", "long_bows", bpm=72, music="""
        G3:h G3 | D4 D4 | A4 A4 | E5:w | E5:h E5 | A4 A4 | D4 D4 | G3:w"""),
    R("v0103", "Crossing Between D and A", "crossing_d_a", bpm=72, music="""
        D4:e D4 A4 A4 D4 D4 A4 A4 | D4 A4 D4 A4 D4 A4 D4 A4 |
        A4 A4 D4 D4 A4 A4 D4 D4 | A4 D4 A4 D4 D4:h |
        D4:q A4 D4 A4 | D4:e A4 D4 A4 D4:h | A4:e D4 A4 D4 A4:h | D4:w"""),
    R("v0104", "Crossings on All Four Strings", "crossing_all", bpm=66, music="""
        G3:e D4 A4 E5 E5 A4 D4 G3 | G3 D4 A4 E5 E5 A4 D4 G3 |
        D4 A4 D4 A4 A4 E5 A4 E5 | G3 D4 G3 D4 G3:h |
        E5:e A4 D4 G3 G3 D4 A4 E5 | E5 A4 E5 A4 D4 G3 D4 G3 | G3:w"""),
    R("v0105", "In Three, Low String on Top", "in_three_inverted", bpm=84,
      time="3/4", invert_strings=True, music="""
        D4:q D4 D4 | A4 A4 A4 | D4 A4 D4 | A4:h. |
        G3:q D4 A4 | E5 A4 D4 | G3 D4 A4 | D4:h."""),
])

FINGER_PATTERNS = ("v02", "Finger Patterns", "finger_patterns", [
    R("v0201", "First Finger on Every String", "first_finger", bpm=72, fifths=1, music="""
        G3:q A3 G3 A3 | D4 E4 D4 E4 | A4 B4 A4 B4 | E5 F#5 E5 F#5 |
        E5 F#5 E5:h | A4:q B4 A4:h | D4:q E4 D4:h | G3:q A3 G3:h"""),
    R("v0202", "High Second Finger on A", "high_two_a", bpm=72, fifths=2,
      music="""
        A4:q B4 C#5 D5 | D5 C#5 B4 A4 | A4 B4 C#5 B4 | A4:w |
        A4:e B4 C#5 D5 C#5 B4 A4:q | B4:q C#5 D5:h | D5:q C#5 B4 C#5 | A4:w"""),
    R("v0203", "High Second Finger on D", "high_two_d", bpm=72, fifths=2,
      music="""
        D4:q E4 F#4 G4 | A4:w | A4:q G4 F#4 E4 | D4:w |
        D4:q F#4 A4 F#4 | G4 E4 D4:h | E4:q F#4 G4 A4 | D4:w"""),
    R("v0204", "Low Second Finger on D and A", "low_two", bpm=72, music="""
        D4:q E4 F4 G4 | A4 B4 C5 D5 | D5 C5 B4 A4 | G4 F4 E4 D4 |
        D4:e E4 F4 E4 D4:h | A4:e B4 C5 B4 A4:h | G4:q F4 E4 F4 | D4:w"""),
    # The app labels fret 6 "L4", never a high third finger: the third finger stays at fret 5.
    R("v0205", "Third Finger on D and A", "third_finger", bpm=72, fifths=1,
      music="""
        D4:q E4 F#4 G4 | A4:w | G4:q F#4 E4 D4 | E4:w |
        A4:q B4 C5 D5 | D5 C5 B4:h | D4:q F#4 G4 A4 | G4:w""", labels="""
        0 1¹ 2¹ 3¹ | 0 | 3¹ 2¹ 1¹ 0 | 1¹ |
        0 1¹ L2¹ 3¹ | 3¹ L2¹ 1¹ | 0 2¹ 3¹ 0 | 3¹"""),
    R("v0206", "Fourth Finger for Open Strings", "fourth_finger", bpm=66,
      fifths=2, lowest_fret=1, minimum_easy_fret=1, music="""
        D4:q E4 F#4 G4 | A4/3:w | A4/3:q G4 F#4 E4 | D4:w |
        A4:q B4 C#5 D5 | E5/2:w | E5/2:q D5 C#5 B4 | A4:w"""),
])

SCALES = ("v03", "Scales", "scales", [
    R("v0301", "G Major Scale, One Octave", "g_major_one_octave", bpm=72, fifths=1,
      music="""
        G3:q A3 B3 C4 | D4 E4 F#4 G4 | G4 F#4 E4 D4 | C4 B3 A3 G3 |
        G3:e A3 B3 C4 D4 E4 F#4 G4 | G4 F#4 E4 D4 C4 B3 A3 G3 | G3:w"""),
    R("v0302", "D Major Scale, One Octave", "d_major_one_octave", bpm=72, fifths=2,
      music="""
        D4:q E4 F#4 G4 | A4 B4 C#5 D5 | D5 C#5 B4 A4 | G4 F#4 E4 D4 |
        D4:e E4 F#4 G4 A4 B4 C#5 D5 | D5 C#5 B4 A4 G4 F#4 E4 D4 | D4:w"""),
    R("v0303", "A Major Scale, One Octave", "a_major_one_octave", bpm=72, fifths=3,
      music="""
        A4:q B4 C#5 D5 | E5 F#5 G#5 A5 | A5 G#5 F#5 E5 | D5 C#5 B4 A4 |
        A4:e B4 C#5 D5 E5 F#5 G#5 A5 | A5 G#5 F#5 E5 D5 C#5 B4 A4 | A4:w"""),
    R("v0304", "G Major Scale, Two Octaves", "g_major_two_octaves", bpm=72, fifths=1,
      music="""
        G3:e A3 B3 C4 D4 E4 F#4 G4 | A4 B4 C5 D5 E5 F#5 G5:q |
        G5:e F#5 E5 D5 C5 B4 A4 G4 | F#4 E4 D4 C4 B3 A3 G3:q | G3:w"""),
    R("v0305", "D Major in Broken Thirds", "d_major_thirds", bpm=66, fifths=2, music="""
        D4:e F#4 E4 G4 F#4 A4 G4 B4 | A4 C#5 B4 D5 C#5 E5 D5:q |
        D5:e B4 C#5 A4 B4 G4 A4 F#4 | G4 E4 F#4 D4 D4:h"""),
])

ARPEGGIOS = ("v04", "Arpeggios", "arpeggios", [
    R("v0401", "G Major Arpeggio, Two Octaves", "g_major", bpm=72, fifths=1, music="""
        G3:q B3 D4 G4 | B4 D5 G5:h | G5:q D5 B4 G4 | D4 B3 G3:h"""),
    R("v0402", "D Major Arpeggio, Fourth Fingers", "d_major", bpm=72, fifths=2,
      lowest_fret=1, minimum_easy_fret=1, music="""
        D4:q F#4 A4/3 D5 | F#5:h D5 | A4/3:q F#4 D4:h |
        D4:e F#4 A4/3 D5 A4/3 F#4 D4:q | D4:w"""),
    # C#4 on the G string (fret 6) would read "L4": the arpeggio is the minor one.
    R("v0403", "A Minor Arpeggio, Two Octaves", "a_minor", bpm=72, music="""
        A3:q C4 E4 A4 | C5 E5 A5:h | A5:q E5 C5 A4 | E4 C4 A3:h""", labels="""
        1¹ 3¹ 1¹ 0 | L2¹ 0 3¹ | 3¹ 0 L2¹ 0 | 1¹ 3¹ 1¹"""),
    R("v0404", "Arpeggios in Triplets", "triplets", bpm=60, fifths=1, music="""
        G3:te B3 D4 G4 D4 B3 G3 B3 D4 G4 D4 B3 |
        D4 F#4 A4 D5 A4 F#4 D4 F#4 A4 D5:q |
        G4:te B4 D5 G5 D5 B4 G4:h | G3:w"""),
    R("v0405", "Broken Chords in G Major", "broken_chords", bpm=72, fifths=1, music="""
        E4:e G4 B4 E5 B4 G4 E4:q | C4:e E4 G4 C5 G4 E4 C4:q |
        D4:e F#4 A4 D5 A4 F#4 D4:q | G3:e B3 D4 G4 G4:h"""),
])

FOLK_TUNES = ("v05", "Folk Tunes", "folk_tunes", [
    R("v0501", "Twinkle, Twinkle, Little Star", "twinkle", bpm=80, fifths=3, music="""
        A4:q A4 E5 E5 | F#5 F#5 E5:h | D5:q D5 C#5 C#5 | B4 B4 A4:h |
        E5:q E5 D5 D5 | C#5 C#5 B4:h | E5:q E5 D5 D5 | C#5 C#5 B4:h |
        A4:q A4 E5 E5 | F#5 F#5 E5:h | D5:q D5 C#5 C#5 | B4 B4 A4:h"""),
    R("v0502", "Lightly Row", "lightly_row", bpm=84, fifths=3, music="""
        E5:q C#5 C#5:h | D5:q B4 B4:h | A4:q B4 C#5 D5 | E5 E5 E5:h |
        E5:q C#5 C#5:h | D5:q B4 B4:h | A4:q C#5 E5 E5 | C#5:w |
        B4:q B4 B4 B4 | B4 C#5 D5:h | C#5:q C#5 C#5 C#5 | C#5 D5 E5:h |
        E5:q C#5 C#5:h | D5:q B4 B4:h | A4:q C#5 E5 E5 | A4:w"""),
    R("v0503", "Ode to Joy", "ode_to_joy", bpm=84, fifths=2, music="""
        F#4:q F#4 G4 A4 | A4 G4 F#4 E4 | D4 D4 E4 F#4 | F#4:q. E4:e E4:h |
        F#4:q F#4 G4 A4 | A4 G4 F#4 E4 | D4 D4 E4 F#4 | E4:q. D4:e D4:h |
        E4:q E4 F#4 D4 | E4 F#4:e G4 F#4:q D4 | E4 F#4:e G4 F#4:q E4 | D4 E4 A3:h |
        F#4:q F#4 G4 A4 | A4 G4 F#4 E4 | D4 D4 E4 F#4 | E4:q. D4:e D4:h"""),
    R("v0504", "Amazing Grace", "amazing_grace", bpm=80, time="3/4", fifths=1, music="""
        r:h D4:q | G4:h B4:e G4 | B4:h A4:q | G4:h E4:q | D4:h D4:q |
        G4:h B4:e G4 | B4:h A4:q | D5:h.~ | D5:h B4:q | D5:h B4:e G4 |
        B4:h A4:q | G4:h E4:q | D4:h D4:q | G4:h B4:e G4 | B4:h A4:q |
        G4:h.~ | G4:h r:q"""),
    R("v0505", "The Irish Washerwoman", "irish_washerwoman", bpm=100, time="6/8", fifths=1,
      music="""
        r:q. r:e D5 C5 | B4 G4 G4 D4 G4 G4 | B4 G4 B4 D5 C5 B4 |
        C5 A4 A4 E4 A4 A4 | C5 B4 C5 E5 D5 C5 | B4 G4 G4 D4 G4 G4 |
        B4 G4 B4 D5 C5 B4 | C5 B4 C5 A4 D5 C5 | B4 G4 G4 G4:q."""),
    R("v0506", "Brother John", "brother_john", bpm=88, fifths=2, music="""
        D4:q E4 F#4 D4 | D4 E4 F#4 D4 | F#4 G4 A4:h | F#4:q G4 A4:h |
        A4:e B4 A4 G4 F#4:q D4 | A4:e B4 A4 G4 F#4:q D4 |
        D4:q A3 D4:h | D4:q A3 D4:h"""),
])

RHYTHM = ("v06", "Rhythm Studies", "rhythm", [
    R("v0601", "Quarter and Eighth Notes", "quarters_eighths", bpm=76, music="""
        A4:q A4:e A4 A4:q A4:e A4 | D4:q D4:e D4 D4:h |
        A4:e A4 A4:q A4:e A4 A4:q | D4:e D4 D4 D4 D4:h |
        G3:q G3:e G3 D4:q D4:e D4 | A4:e A4 E5 E5 A4:h | D4:e D4 A4 A4 D4:q r | D4:w"""),
    R("v0602", "Dotted Quarter and Eighth", "dotted_quarter", bpm=72, fifths=2, music="""
        D4:q. E4:e F#4:q. G4:e | A4:q. B4:e A4:h | A4:q. G4:e F#4:q. E4:e | D4:w |
        A4:q. B4:e C#5:q. D5:e | E5:q. D5:e C#5:h | B4:q. A4:e G4:q. F#4:e | D4:w"""),
    R("v0603", "Dotted Eighth and Sixteenth", "dotted_eighth", bpm=60, fifths=2, music="""
        A4:e. A4:s A4:e. A4:s A4:e. B4:s C#5:q | D5:e. C#5:s B4:e. A4:s B4:h |
        A4:e. B4:s C#5:e. D5:s E5:e. D5:s C#5:e. B4:s | A4:w |
        D4:e. E4:s F#4:e. G4:s A4:q A4 | B4:e. A4:s G4:e. F#4:s E4:h |
        F#4:e. E4:s D4:e. E4:s F#4:q E4 | D4:w"""),
    R("v0604", "Eighth-Note Triplets", "triplets", bpm=60, fifths=2, music="""
        A4:te A4 A4 A4 A4 A4 A4:h | D4:te D4 D4 D4 D4 D4 D4:h |
        A4:te B4 C#5 D5 C#5 B4 A4 B4 C#5 A4:q | D4:te E4 F#4 G4 F#4 E4 D4:h |
        A4:q A4:te A4 A4 A4:e A4 A4:q | D4:w"""),
    R("v0605", "Sixteenth Notes", "sixteenths", bpm=60, fifths=2, music="""
        D4:s D4 D4 D4 D4:q A4:s A4 A4 A4 A4:q | D4:s E4 F#4 G4 A4:q A4:s G4 F#4 E4 D4:q |
        A4:e A4:s A4 A4:e A4:s A4 A4:q A4 | D4:s D4 D4:e D4:q D4:h |
        A4:s B4 C#5 D5 E5 D5 C#5 B4 A4:h | D4:w"""),
    R("v0606", "Mixed Rhythms in Three", "mixed_in_three", bpm=72, time="3/4", fifths=2,
      music="""
        D4:q. E4:e F#4:q | A4:h.~ | A4:q B4:te A4 G4 F#4:q | E4:h r:q |
        F#4:e G4 A4:q D5 | C#5:q. B4:e A4:q | D4:h.~ | D4:h r:q"""),
])

DOUBLE_STOPS = ("v07", "Double Stops", "double_stops", [
    R("v0701", "Open-String Double Stops", "open_pairs", bpm=66, music="""
        G3+D4:h G3+D4 | D4+A4 D4+A4 | A4+E5 A4+E5 | D4+A4:w |
        G3+D4:q D4+A4 A4+E5 D4+A4 | G3+D4:w"""),
    R("v0702", "Single Strings and Pairs", "singles_and_pairs", bpm=66, music="""
        D4:q A4 D4+A4:h | A4:q E5 A4+E5:h | G3:q D4 G3+D4:h | D4:q A4 D4+A4:h |
        A4:q E5 A4+E5:q D4+A4 | G3+D4:w"""),
    R("v0703", "First Finger and Open String", "first_finger_pairs", bpm=66,
      fifths=2, music="""
        D4+A4:h D4+B4 | D4+A4:h D4+B4 | A4+E5:h A4+F#5 | A4+E5:w |
        G3+D4:h G3+E4 | G3+D4:w"""),
    R("v0704", "Melody over a Drone", "drone_melody", bpm=66, fifths=2,
      music="""
        A4+E5:q A4+F#5 A4+G5 A4+F#5 | A4+E5:h A4+E5 | A4+G5:q A4+F#5 A4+E5 A4+F#5 |
        A4+E5:w | D4+A4:q D4+B4 D4+A4 D4+B4 | D4+A4:w"""),
    R("v0705", "Fifths with One Finger", "fifths", bpm=60, fifths=2, music="""
        A3+E4:h A3+E4 | E4+B4 E4+B4 | B4+F#5 B4+F#5 | E4+B4:w |
        A3+E4:q E4+B4 B4+F#5 E4+B4 | A3+E4:w"""),
    R("v0706", "Drones in A-E-A-E Tuning", "drones_aeae", bpm=66, fifths=3,
      tuning="A3-E4-A4-E5", music="""
        A3+E4:h A3+E4 | E4+A4 E4+A4 | A4+E5 A4+E5 | A3+E4:w |
        A3+E4:q E4+A4 E4+B4 E4+A4 | A4+E5:q A4+F#5 A4+E5:h | A3+E4:w"""),
])

LESSONS = [OPEN_STRINGS, FINGER_PATTERNS, SCALES, ARPEGGIOS, FOLK_TUNES, RHYTHM,
           DOUBLE_STOPS]
