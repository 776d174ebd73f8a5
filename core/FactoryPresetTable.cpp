/*
 * Holds the built-in presets as a constant table of C string rows and hands them out as a list of
 * owned JUCE strings. Each row pairs a category and a name with the text to play and a settings
 * string of key=value pairs joined by semicolons. The rows are converted on the first call to the
 * accessor and kept for the rest of the program, so later calls return the same list. Order is
 * kept throughout: the list follows the table, in which the rows of one category stand together.
 * Settings pass through as plain text, with no check of keys or values.
 */
#include "core/FactoryPresetTable.h"

namespace Plovis
{
namespace
{
    // One table entry as four bare pointers, which keeps it a literal type so that the whole array
    // can be constexpr and needs no start-up code. Rows are filled by position, and all four
    // members have the same type, so two swapped columns still compile and only show up as wrong
    // data. A juce::String member here would break the constexpr array, which is why the
    // conversion to owned strings waits for the accessor.
    struct Row
    {
        // Filled from one of the constants below instead of a literal in each row, so a misspelled
        // group is a compile error and not a new group with one preset in it. The group is set by
        // hand and does not follow from the name: "Tin Box Lullaby" is filed under bells and "Chip
        // Lullaby" under arps, though there is a group for lullabies.
        const char* category;
        // The names in the table all differ at present, across groups as well as within them, but
        // nothing in the code checks this, so compare a new name with the whole table. Some are
        // close, such as "Countdown" and "Countdown Beeps", or "Morse SOS" and "Morse Distress".
        // Searching for part of a name can therefore land on the wrong row.
        const char* name;
        // A hex escape in C++ takes in every hex digit that follows it, so a literal is split
        // where the next letter is A to F. In "9999\xc2\xb0" "C" the split ends the escape at b0;
        // joined up, it would read as the single value 0xB0C, which does not fit a char. No split
        // is needed before a letter such as k. Spaces at the end and line breaks belong to the
        // text and are passed on untrimmed.
        const char* text;
        // A key may be left out, and the keys have no fixed order: most rows start with order,
        // voice or tempo, yet "Snow Code" has order=Text at the very end. Values can be words,
        // fractions such as 1/16T, decimals or negative numbers, and a scale name can hold spaces,
        // brackets and a plus sign. No value contains a semicolon or an equals sign, which keeps
        // the pairs easy to split. A misspelled key compiles and reaches the caller as it stands.
        const char* settings;
    };

    // These constants come before the table because its constexpr initialisers use them. In each,
    // constexpr fixes the pointer while the const in front of char fixes the characters, and a
    // string literal needs the latter. Changing a label here changes it for the whole group. In
    // this group, "Terminal Login" has line breaks inside its text, so code that shows or walks
    // through a text must expect more than one line.
    constexpr const char* computers = "Sound Design: Computers";
    // "Confirm Chime" in this group is the one row with len=0; elsewhere len runs from 1 to 7, so
    // zero has to stay an accepted value and must not be mistaken for a missing key. "Loading Bar"
    // draws its own figure: eight filled and two empty squares make ten cells, hence 80%. Each
    // square takes three bytes, so the bar is 30 bytes long but only ten characters after
    // conversion.
    constexpr const char* interfaces = "Sound Design: UI & Interfaces";
    // Spacing is part of the data in this group. "Sonar Ping" puts long runs of spaces between its
    // words and after the last one, and "Radar Sweep" sets its full stops apart with spaces. An
    // editor or a clean-up script that collapses blanks inside literals would change these presets
    // without any compile error. "The Machine" and "Number Station" also set a robot, so that key
    // is not tied to the robot group.
    constexpr const char* signals = "Sound Design: Beeps & Signals";
    // Five of the six rows here use scale=Alien and "Spore Cloud" uses Minor, so the scale cannot
    // be worked out from the group. "Alien Market" has the most split literals: after its accented
    // letters come a, a and c, which are all hex digits. Without the breaks they would be read as
    // part of the escape before them. Keep the breaks when editing that text, and add one wherever
    // a new escape is followed by such a letter.
    constexpr const char* creatures = "Sound Design: Alien & Creature";
    // "Laser Volley" has the largest xor value in the table, 224. All xor values here lie between
    // 0 and 224 and so fit in eight bits, which a new row should keep to. "Mech Footsteps" and
    // "Warp Drive" use the MetalBass and SawBass voices, which are otherwise found in the bass
    // group, so renaming a voice means searching the whole table and not just one group.
    constexpr const char* machines = "Sound Design: Machines & Weapons";
    // Of these rows only "Clockwork Toy" and "Automaton" name a voice, both MusicBox; the others
    // leave the key out, as many rows in the table do. A reader of the settings must therefore
    // cope with a missing voice. Similar names also turn up elsewhere: "Clockwork Bass", "Steam
    // Engine" and "Gear Grinder" belong to the bass group, because the group is set by the
    // constant in the row.
    constexpr const char* clockwork = "Sound Design: Steam & Clockwork";
    // This group holds the highest drift in the table, 80 in "Bit Rot", and bits goes down to 5
    // there and in "Glitch Storm". Four of its rows leave bits out altogether, "Alarm" among them,
    // so a missing key and a low value are separate cases. "Glitch Storm" splits its literal
    // before ERR and "Reactor Meltdown" before C, since both E and C would otherwise be read as
    // hex digits.
    constexpr const char* alarms = "Sound Design: Alarms & Glitch";
    // All rows in this group set order=Text and len=7, and none of them sets spread, xor, rot or
    // drift. "Chip Lead" is the only one without a voice. Because those four keys are missing
    // rather than written as zero, what they end up as depends on how the reader treats absent
    // keys. Where a row must have a zero whatever came before, write it out, as "Ship Computer"
    // does with xor=0;rot=0;drift=0.
    constexpr const char* leads = "Music: Leads";
    // These rows use just two voices, Glass and MusicBox, with four rows each. The text of "Snow
    // Code" contains semicolons, which does no harm because text and settings are separate
    // members; joining the two into one string would make that text look like extra pairs. "Ice
    // Machine" needs a split literal, as the C after the degree sign is a hex digit.
    constexpr const char* bells = "Music: Glass & Bells";
    // Each row here names its voice: Pluck, Warm, Piano or Harp. "Warm Code" is one of two rows
    // with order=Ripple, the other being "Cathedral Computer", and it writes out zeros for spread,
    // xor, rot, drift and shimmer instead of leaving those keys out. Its text holds an equals
    // sign, semicolons and two slashes; inside a literal the slashes do not start a comment.
    constexpr const char* plucks = "Music: Plucks & Keys";
    // The rows in this group keep len between 1 and 3 and mostly use very short texts, such as the
    // six characters of "bitarp". "Piano Ostinato" gives tempo before voice, while its neighbours
    // give voice first, so the settings have to be looked up by key and not by position. Half of
    // the rows name no voice.
    constexpr const char* arps = "Music: Arps & Riffs";
    // All rows here use either MetalBass or SawBass, and each sets drive, from 15 in "Clockwork
    // Bass" to 90 in "Gear Grinder", the highest in the table. Several write zeros out, such as
    // echo=0 and space=0 in "Crushed Sub"; deleting those as needless would turn a stated zero
    // into a missing key. "Robot Funk" sets no robot despite its name.
    constexpr const char* basses = "Music: Bass & Drive";
    // Each row here sets pad, from 20 in "Choir of Vowels" to 75 in "Data Snow", the highest in
    // the table. Four of them add padTone=Warm and three leave it out. Throughout the table
    // padTone appears only in rows that also set pad, though not always right after it: "Humming
    // Machine" has mud in between. "Warm Terminal" has a line break inside its text.
    constexpr const char* beds = "Music: Beds & Lullabies";
    // This label has no colon, unlike the ones above with their "Sound Design: " or "Music: " in
    // front, so code that splits a label at the colon needs a case for it. Each row here sets
    // robot, says and talk together, and the same holds for the rows in other groups that set a
    // robot; keep the three together in a new one. The texts all end in a space, which is passed
    // on as written.
    constexpr const char* robots = "Robot Voices";
    // The second label without a colon, and the last group in the table, so its rows come last in
    // the returned list. Eight of its ten rows set a robot; "Beeping Alarm" and "Morse SOS" do
    // not. In those two the spaces count as much as the letters: "Beeping Alarm" is the word beep
    // plus three spaces, four times over, which makes 4 x 7 = 28 characters.
    constexpr const char* showcase = "Showcase";

    // Texts are UTF-8 written as escaped bytes, so that every compiler reads them alike; the comment
    // beside such a row shows it as it appears on the field.
    constexpr Row rows[] = {
        // Sound Design: Computers
        { computers, "Ship Computer", "SYSTEM READY. ALL DECKS NOMINAL. COURSE LOCKED 0451.7",
          "tempo=120;step=1/32;len=7;spread=20;xor=0;rot=0;drift=0;scale=Machine (5ths + octaves);range=1;decay=35;bits=16;tone=80;width=60;echo=20" },
        { computers, "Hacker Terminal", "root@node7:~$ ssh -p 2222 gate.sys && cat /etc/shadow | grep 0xDEAD",
          "order=Text;tempo=140;step=1/32;len=7;spread=10;xor=0;rot=0;drift=5;scale=Machine (5ths + octaves);range=2;decay=14;bits=12;tone=75;width=40;echo=15;space=10;size=30" },
        { computers, "Cathedral Computer", "SYSTEM READY. ALL DECKS NOMINAL.",
          "order=Ripple;voice=Soft;tempo=90;step=1/16;len=7;spread=40;xor=0;rot=0;drift=10;scale=Machine (5ths + octaves);range=2;decay=70;bits=16;tone=70;width=90;echo=20;space=70;size=85;shimmer=55;air=1" },
        { computers, "Mainframe Room", "DATA BANK 12 ONLINE. TAPE DRIVES SPINNING. CORE MEMORY 64K OK.",
          "tempo=110;step=1/16;len=6;spread=30;xor=0;rot=0;drift=15;scale=Machine (5ths + octaves);range=1;decay=55;bits=16;tone=72;width=80;echo=25;space=40;size=70;mud=1" },
        { computers, "Docking Sequence", "DOCKING CLAMPS ENGAGED. AIRLOCK PRESSURE 101.3 kPa. SEAL CONFIRMED.",
          "order=Text;tempo=96;step=1/16;len=7;spread=0;scale=One note;range=2;decay=60;bits=16;tone=72;width=50;echo=40;space=30;size=65;pad=25" },
        { computers, "Terminal Login", "login: admin\npassword: ********\nACCESS LEVEL 3 GRANTED",
          "order=Text;tempo=130;step=1/16;len=7;spread=0;xor=0;scale=Major pentatonic;range=1;decay=25;bits=14;tone=85;width=40;echo=10" },
        // ◇ HOLO-GRID ◆ layer 04 ◇ render ✓ ◆
        { computers, "Holo Interface", "\xe2\x97\x87 HOLO-GRID \xe2\x97\x86 layer 04 \xe2\x97\x87 render \xe2\x9c\x93 \xe2\x97\x86",
          "voice=Glass;tempo=118;step=1/32;len=5;spread=35;scale=Major pentatonic;range=2;decay=30;tone=80;width=95;echo=30;space=45;size=55;shimmer=40;air=-4;mud=4" },
        // O2 21% · CO2 0.04% · HEART 62 BPM · TEMP 36.8
        { computers, "Life Support", "O2 21% \xc2\xb7 CO2 0.04% \xc2\xb7 HEART 62 BPM \xc2\xb7 TEMP 36.8",
          "order=Text;tempo=62;step=1/8;len=7;spread=0;scale=One note;range=0;decay=60;tone=60;width=30;echo=35;space=20;size=50;mud=1.5" },
        { computers, "Boot Sequence", "BIOS v2.07 ... POST OK ... loading kernel ... init 0x0000FFFF ... READY",
          "order=Text;tempo=150;step=1/32;len=7;spread=0;xor=0;rot=0;scale=Machine (5ths + octaves);range=2;decay=18;bits=10;tone=88;width=60;echo=10;space=10;size=25" },
        // SCAN 1/8 ░░░▒▒▒▓▓▓███ SECTOR CLEAR
        { computers, "Diagnostic Scan", "SCAN 1/8 \xe2\x96\x91\xe2\x96\x91\xe2\x96\x91\xe2\x96\x92\xe2\x96\x92\xe2\x96\x92\xe2\x96\x93\xe2\x96\x93\xe2\x96\x93\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88 SECTOR CLEAR",
          "tempo=125;step=1/64;len=6;spread=15;scale=Machine (5ths + octaves);range=1;decay=22;bits=16;tone=84;width=85;echo=20;space=15;size=40" },
        { computers, "Mission Clock", "T+00:14:59 T+00:15:00 T+00:15:01",
          "order=Text;tempo=120;step=1/8;len=7;xor=64;scale=One note;range=0;decay=30;tone=78;width=20;echo=25;space=10;size=40" },
        { computers, "Archive Search", "searching archive... record 00417 of 99999... match: 'ORION'",
          "tempo=135;step=1/32;len=7;spread=50;drift=20;scale=Minor;range=2;decay=25;bits=16;tone=75;width=75;echo=30;space=25;size=50" },
        { computers, "Keypad Entry", "7 3 9 1 # 4 4 0 * ENTER",
          "order=Text;tempo=110;step=1/8;len=7;xor=64;scale=Major;range=1;decay=50;tone=90;width=50;echo=15;space=5;size=20" },
        { computers, "Cockpit Readout", "ALT 32000 FT  SPD 450 KT  HDG 270  FUEL 68%  AUTOPILOT ON",
          "tempo=115;step=1/16;len=7;spread=25;scale=Major pentatonic;range=1;decay=55;tone=70;width=65;echo=20;space=15;size=35" },

        // Sound Design: UI & Interfaces
        { interfaces, "Menu Blips", "File Edit View Window Help",
          "tempo=140;step=1/16;len=1;spread=0;scale=Major pentatonic;range=1;decay=55;tone=90;width=40;echo=10" },
        { interfaces, "Confirm Chime", "OK ok Yes yes Done",
          "voice=Glass;tempo=120;step=1/16;len=0;scale=Major;range=1;decay=35;tone=88;width=60;echo=20;space=25;size=40;shimmer=20;air=1.5" },
        { interfaces, "Error Buzz", "ERROR ERROR E R R",
          "tempo=120;step=1/32;len=1;xor=64;scale=One note;range=0;decay=30;bits=6;drive=40;tone=55;width=20;echo=0" },
        // ▚▞▚▞ holo ▞▚▞▚
        { interfaces, "Hologram Flicker", "\xe2\x96\x9a\xe2\x96\x9e\xe2\x96\x9a\xe2\x96\x9e holo \xe2\x96\x9e\xe2\x96\x9a\xe2\x96\x9e\xe2\x96\x9a",
          "tempo=160;step=1/64;len=5;spread=60;drift=35;scale=Alien;range=2;decay=40;bits=12;tone=95;width=100;echo=25;space=35;size=45;shimmer=30" },
        { interfaces, "Scanner Sweep", "abcdefghijklmnopqrstuvwxyz",
          "tempo=100;step=1/64;len=6;xor=128;scale=Machine (5ths + octaves);range=1;decay=20;tone=80;width=100;echo=35;space=20;size=50" },
        { interfaces, "Notification Rain", "ding! ping! new message! 3 unread",
          "voice=MusicBox;tempo=120;step=1/16;len=7;spread=80;scale=Major pentatonic;range=2;decay=40;tone=90;width=100;echo=30;space=35;size=55;shimmer=15" },
        { interfaces, "HUD Readout", "HP 100 | AMMO 42 | SHIELD 87% | LVL 9",
          "order=Text;tempo=132;step=1/32;len=7;scale=Minor pentatonic;range=1;decay=40;bits=12;tone=82;width=55;echo=15;space=10;size=30" },
        // [■■■■■■■■□□] 80%
        { interfaces, "Loading Bar", "[\xe2\x96\xa0\xe2\x96\xa0\xe2\x96\xa0\xe2\x96\xa0\xe2\x96\xa0\xe2\x96\xa0\xe2\x96\xa0\xe2\x96\xa0\xe2\x96\xa1\xe2\x96\xa1] 80%",
          "order=Text;tempo=132;step=1/32;len=7;scale=Major;range=0;decay=85;drive=25;tone=88;width=30;echo=45;space=8;size=20;air=2" },

        // Sound Design: Beeps & Signals
        { signals, "Robot Chatter", "beep boop bip bop beedle boop",
          "tempo=150;step=1/32;len=5;spread=45;rot=1;scale=Major pentatonic;range=2;decay=40;tone=92;width=70;echo=15;space=10;size=30" },
        { signals, "Droid Argument", "WHIRR? bip-bip! NO! bzzt. YES! whirr...",
          "tempo=160;step=1/32;len=6;spread=70;xor=32;drift=15;scale=Alien;range=2;decay=55;tone=88;width=90;echo=25;space=10;size=25" },
        // ⊕⊗ ΞΨΩ ·· 7x7 ◊◊ ⊕⊗ ΩΨΞ
        { signals, "Alien Transmission", "\xe2\x8a\x95\xe2\x8a\x97 \xce\x9e\xce\xa8\xce\xa9 \xc2\xb7\xc2\xb7 7x7 \xe2\x97\x8a\xe2\x97\x8a \xe2\x8a\x95\xe2\x8a\x97 \xce\xa9\xce\xa8\xce\x9e",
          "tempo=90;step=1/16;len=7;spread=40;drift=15;scale=Alien;range=2;decay=55;bits=10;tone=70;width=90;echo=50;space=50;size=75;shimmer=30" },
        { signals, "Satellite Uplink", "UPLINK 14.25 GHz ... ACQ ... LOCK ... TELEMETRY 0101 1100",
          "tempo=128;step=1/32;len=7;spread=10;xor=128;scale=Machine (5ths + octaves);range=1;decay=22;bits=14;tone=85;width=60;echo=40;space=25;size=60" },
        { signals, "Radar Sweep", "contact . . . bearing two seven zero . . . contact",
          "order=Text;voice=Glass;tempo=80;step=1/8;len=3;spread=0;scale=One note;range=1;decay=70;tone=90;width=100;echo=40;space=40;size=70;mud=3" },
        { signals, "Neural Link", "synapse::fire(0.83) -> cortex[12] -> sync",
          "tempo=140;step=1/64;len=7;spread=55;drift=25;rot=3;scale=Alien;range=2;decay=8;tone=90;width=95;echo=30;space=30;size=50;shimmer=25" },
        { signals, "Servo Talk", "vrr-vrr zzt kk vrr vrrrt",
          "tempo=120;step=1/32;len=4;spread=20;xor=128;scale=Machine (5ths + octaves);range=0;decay=30;bits=12;drive=15;tone=70;width=40;echo=10" },
        { signals, "Tiny Droid", "bip bip bideep! tweet? bip",
          "tempo=170;step=1/32;len=3;spread=30;scale=Major pentatonic;range=2;decay=20;tone=100;width=50;echo=15;space=10;size=20;air=2" },
        { signals, "The Machine", "I AM THE MACHINE. I SEE. I COUNT. I WAIT. ",
          "order=Text;robot=Reginald;says=Words;talk=On the beat;tempo=90;step=1/8;len=7;scale=Machine (5ths + octaves);range=0;decay=40;bits=12;tone=65;width=40;echo=25;space=30;size=60;mud=2" },
        { signals, "Morse Distress", "SOS SOS SOS CQD CQD DE SHIP",
          "order=Text;tempo=100;step=1/32;len=7;scale=One note;range=0;decay=50;bits=8;drive=20;tone=60;width=10;echo=40;space=20;size=40" },
        { signals, "Sonar Ping", "ping        ping        ping        ",
          "voice=Glass;order=Text;tempo=70;step=1/8;len=7;scale=One note;range=0;decay=80;tone=55;width=60;echo=60;space=60;size=80;mud=6" },
        { signals, "Number Station", "7 4 1 9 . 7 4 1 9 . 0 0 3 8 . ",
          "order=Text;robot=Doris;says=Letters;talk=Natural;tempo=80;step=1/8;len=7;scale=One note;range=0;decay=50;bits=10;tone=50;width=20;echo=35;space=35;size=60;pad=20;mud=3" },

        // Sound Design: Alien & Creature
        { creatures, "Hive Mind", "we are many we are one we are many ",
          "robot=Big Norman;says=Babble;talk=Natural;tempo=80;step=1/16;len=7;spread=60;xor=128;drift=20;scale=Alien;range=2;decay=50;tone=60;width=100;echo=40;space=55;size=70;shimmer=35;mud=4" },
        { creatures, "Insect Swarm", "zzzzzzz zzz zzzzz zzzz bzzzz",
          "tempo=180;step=1/64;len=7;spread=100;xor=160;drift=40;scale=Alien;range=2;decay=35;bits=10;tone=80;width=100;echo=25;space=15;size=30" },
        // Ça coûte combien? Zrrk! Niñö ëat şpïce? Tøk tøk! 
        { creatures, "Alien Market", "\xc3\x87" "a co\xc3\xbbte combien? Zrrk! Ni\xc3\xb1\xc3\xb6 \xc3\xab" "at \xc5\x9fp\xc3\xaf" "ce? T\xc3\xb8k t\xc3\xb8k! ",
          "order=Text;robot=Little Kevin;says=Babble;talk=Natural;tempo=112;step=1/16;len=7;spread=50;xor=32;drift=25;scale=Alien;range=2;decay=35;tone=85;width=90;echo=25;space=30;size=50;pad=20" },
        { creatures, "Space Whale", "ooooaaaaooouuuummm",
          "voice=Hum;tempo=60;step=1/8;len=7;spread=30;drift=10;scale=Alien;range=0;decay=95;tone=50;width=100;echo=50;space=90;size=100;shimmer=60;mud=10;pad=25;padTone=Warm" },
        // ∴ÿ∴ crystal ∴ÿ∴ lattice
        { creatures, "Crystal Entity", "\xe2\x88\xb4\xc3\xbf\xe2\x88\xb4 crystal \xe2\x88\xb4\xc3\xbf\xe2\x88\xb4 lattice",
          "voice=Glass;tempo=100;step=1/16;len=7;spread=45;drift=15;scale=Alien;range=2;decay=70;tone=95;width=100;echo=35;space=65;size=80;shimmer=70;air=3" },
        // pfff sss pfff ░░ sss ░░
        { creatures, "Spore Cloud", "pfff sss pfff \xe2\x96\x91\xe2\x96\x91 sss \xe2\x96\x91\xe2\x96\x91",
          "tempo=70;step=1/64;len=7;spread=90;drift=50;xor=64;scale=Minor;range=2;decay=40;bits=16;tone=40;width=100;echo=30;space=70;size=85;shimmer=20;pad=30" },

        // Sound Design: Machines & Weapons
        { machines, "Power Up", "POWERUP",
          "order=Text;tempo=150;step=1/32;len=2;xor=160;scale=Major;range=1;decay=35;tone=90;width=60;echo=20;space=15;size=30" },
        { machines, "Laser Volley", "PEWPEWPEW ZAP ZAP",
          "tempo=160;step=1/16;len=2;xor=224;scale=Machine (5ths + octaves);range=2;decay=45;bits=16;drive=20;tone=88;width=80;echo=35;space=20;size=40" },
        { machines, "Charging Coil", "abcdefgh abcdefgh ABCDEFGH !!!",
          "order=Text;tempo=170;step=1/64;len=7;xor=128;scale=Major;range=1;decay=25;drive=10;tone=75;width=50;echo=15;space=10;size=30" },
        // ⌀⌀⌀ SHIELD 100% ⌀⌀⌀ hum hum
        { machines, "Energy Shield", "\xe2\x8c\x80\xe2\x8c\x80\xe2\x8c\x80 SHIELD 100% \xe2\x8c\x80\xe2\x8c\x80\xe2\x8c\x80 hum hum",
          "voice=Hum;tempo=90;step=1/16;len=7;spread=40;scale=Machine (5ths + octaves);range=1;decay=60;tone=70;width=100;echo=25;space=50;size=60;shimmer=45;pad=10;padTone=Warm" },
        { machines, "Mech Footsteps", "THUD . . . CLANK . . . THUD . . . CLANK . . . ",
          "order=Text;voice=MetalBass;tempo=70;step=1/8;len=7;scale=Minor;range=0;decay=45;bits=8;drive=45;tone=45;width=30;echo=20;space=30;size=60;mud=3" },
        { machines, "Teleporter", "~*~ beam me up ~*~ energize ~*~",
          "voice=Glass;tempo=130;step=1/64;len=7;spread=70;drift=20;scale=Machine (5ths + octaves);range=2;decay=50;tone=95;width=100;echo=45;space=60;size=70;shimmer=80;air=2" },
        { machines, "Warp Drive", "WARP FACTOR 9 ENGAGE",
          "voice=SawBass;tempo=140;step=1/32;len=7;spread=10;scale=Machine (5ths + octaves);range=2;decay=40;drive=60;tone=55;width=70;echo=30;space=40;size=70;shimmer=25;mud=8" },
        { machines, "Tractor Beam", "mmmmmmmm nnnnnnnn mmmmmmmm",
          "voice=Warm;tempo=80;step=1/16;len=7;spread=20;drift=10;scale=One note;range=2;decay=55;tone=50;width=100;echo=40;space=55;size=75;shimmer=40;mud=4" },

        // Sound Design: Steam & Clockwork
        { clockwork, "Pressure Gauge", "PSI 10 20 30 40 50 60 70 80 90 !!!",
          "order=Text;tempo=100;step=1/16;len=7;xor=64;scale=Major;range=1;decay=30;drive=15;tone=65;width=40;echo=15;space=25;size=45;mud=2" },
        { clockwork, "Clockwork Toy", "tick tock tick tock whirr ding",
          "voice=MusicBox;order=Text;tempo=120;step=1/8;len=7;scale=Major;range=1;decay=15;tone=85;width=50;echo=15;space=20;size=35;mud=4" },
        { clockwork, "Telegraph Office", "ARRIVING TUESDAY STOP. SEND MONEY STOP. ",
          "order=Text;tempo=140;step=1/32;len=7;scale=One note;range=0;decay=45;bits=12;tone=68;width=30;echo=10;space=25;size=35;mud=2" },
        { clockwork, "Gear Train", "gear cog gear cog 12:34:56",
          "tempo=110;step=1/16;len=5;rot=1;scale=Machine (5ths + octaves);range=0;decay=40;bits=12;drive=25;tone=60;width=60;echo=20;space=20;size=40" },
        { clockwork, "Boiler Room", "hiss ... chug chug ... hiss ... clang",
          "order=Text;tempo=90;step=1/16;len=7;spread=60;xor=192;drift=20;scale=Minor;range=2;decay=40;bits=12;drive=50;tone=65;width=80;echo=20;space=50;size=70;mud=3" },
        { clockwork, "Automaton", "I AM AUTOMATON. WIND ME UP. I WALK. I TALK. ",
          "order=Text;robot=Clive;says=Words;talk=On the beat;voice=MusicBox;tempo=100;step=1/8;len=7;scale=Major;range=0;decay=30;tone=75;width=40;echo=15;space=25;size=40;robotLevel=40" },

        // Sound Design: Alarms & Glitch
        { alarms, "Alarm", "ALARM ALARM ALARM",
          "tempo=120;step=1/8;len=7;xor=64;scale=One note;range=0;decay=65;drive=20;tone=80;width=40;echo=10;space=15;size=40" },
        { alarms, "Self Destruct", "SELF DESTRUCT IN 10 9 8 7 6 5 4 3 2 1 ",
          "order=Text;robot=Clive;says=Words;talk=On the beat;tempo=110;step=1/8;len=7;xor=64;scale=Machine (5ths + octaves);range=0;decay=60;drive=25;tone=70;width=50;echo=20;space=25;size=50;robotLevel=25" },
        // 01101001 11010010 10100101 ▓▓▓
        { alarms, "Data Burst", "01101001 11010010 10100101 \xe2\x96\x93\xe2\x96\x93\xe2\x96\x93",
          "tempo=180;step=1/64;len=6;spread=20;xor=64;scale=Machine (5ths + octaves);range=2;decay=3;bits=6;tone=95;width=80;echo=15;space=5;size=20" },
        // ~~~~ ksshhh ~~~~ ▒▒▒▒ ~~ kssh
        { alarms, "Interference", "~~~~ ksshhh ~~~~ \xe2\x96\x92\xe2\x96\x92\xe2\x96\x92\xe2\x96\x92 ~~ kssh",
          "tempo=100;step=1/64;len=7;spread=80;drift=60;xor=192;scale=Alien;range=2;decay=30;bits=6;drive=35;tone=60;width=90;echo=25;space=20;size=40;mud=2" },
        // █▓▒░ERR░▒▓█ 0xFF 0x00 ▚▞▚▞
        { alarms, "Glitch Storm", "\xe2\x96\x88\xe2\x96\x93\xe2\x96\x92\xe2\x96\x91" "ERR\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\xe2\x96\x88 0xFF 0x00 \xe2\x96\x9a\xe2\x96\x9e\xe2\x96\x9a\xe2\x96\x9e",
          "tempo=170;step=1/64;len=7;spread=60;rot=3;drift=70;scale=Alien;range=2;decay=10;bits=5;drive=30;tone=90;width=100;echo=30;space=15;size=30" },
        { alarms, "Bit Rot", "the file was fine yesterday",
          "order=Text;tempo=90;step=1/16;len=7;spread=15;drift=80;scale=Minor;range=1;decay=40;bits=5;drive=30;tone=55;width=60;echo=25;space=30;size=55" },
        { alarms, "Ghost in the Machine", "is anyone there... i am still here... ",
          "order=Text;robot=Doris;says=Words;talk=Natural;voice=Soft;tempo=75;step=1/16;len=7;spread=40;drift=30;scale=Minor;range=2;decay=70;bits=10;tone=50;width=100;echo=50;space=70;size=85;shimmer=40;robotLevel=50" },
        // CORE TEMP CRITICAL ☢ 9999°C ☢ EVACUATE
        { alarms, "Reactor Meltdown", "CORE TEMP CRITICAL \xe2\x98\xa2 9999\xc2\xb0" "C \xe2\x98\xa2 EVACUATE",
          "tempo=150;step=1/16;len=7;spread=30;xor=64;drift=25;scale=Alien;range=2;decay=50;bits=8;drive=70;tone=65;width=80;echo=30;space=30;size=50;mud=2" },
        { alarms, "Lockdown", "LOCK DOWN LOCK DOWN LOCK DOWN",
          "order=Text;tempo=100;step=1/8T;len=7;xor=64;scale=Machine (5ths + octaves);range=0;decay=55;drive=35;tone=70;width=30;echo=15;space=30;size=55;mud=2" },
        { alarms, "Countdown Beeps", "10 9 8 7 6 5 4 3 2 1 0",
          "order=Text;tempo=60;step=1/8;len=7;xor=64;scale=One note;range=0;decay=55;tone=85;width=20;echo=10;space=15;size=30" },
        { alarms, "Static Burst", "ksshhhkshhhhkssshhh",
          "tempo=180;step=1/64;len=5;spread=50;xor=160;drift=40;scale=Alien;range=2;decay=20;bits=6;tone=75;width=100;echo=5;space=10;size=25" },
        { alarms, "Overload", "OVERLOAD!!! >>>>>> MAX MAX MAX",
          "tempo=165;step=1/32;len=7;spread=20;scale=Machine (5ths + octaves);range=2;decay=55;bits=6;drive=80;tone=70;width=70;echo=20;space=10;size=30" },
        // DATA c0rrupt3d ¿¿¿ ÆØÅ ░▒▓ NaN NaN
        { alarms, "Data Corruption", "DATA c0rrupt3d \xc2\xbf\xc2\xbf\xc2\xbf \xc3\x86\xc3\x98\xc3\x85 \xe2\x96\x91\xe2\x96\x92\xe2\x96\x93 NaN NaN",
          "tempo=140;step=1/32;len=7;spread=40;xor=85;rot=5;drift=50;scale=Minor;range=2;decay=40;bits=7;tone=80;width=90;echo=25;space=20;size=40" },

        // Music: Leads
        { leads, "Hum Lead", "la la lee lo la lu",
          "order=Text;voice=Hum;tempo=100;step=1/8;len=7;scale=Minor pentatonic;range=1;decay=55;tone=70;width=50;echo=30;space=30;size=55" },
        { leads, "Erhu Line", "erhu sings of the long road home",
          "order=Text;voice=Hum;tempo=76;step=1/8;len=7;scale=Minor;range=2;decay=70;tone=65;width=40;echo=25;space=40;size=65;mud=1" },
        { leads, "Guzheng Tremolo", "guzheng guzheng",
          "order=Text;voice=Harp;tempo=90;step=1/32;len=7;scale=Major pentatonic;range=1;decay=25;tone=80;width=70;echo=20;space=35;size=60;mud=5;air=-2" },
        { leads, "Mandolin Code", "mandolin code plays in loops",
          "order=Text;voice=Pluck;tempo=110;step=1/32;len=7;scale=Major;range=1;decay=30;tone=85;width=60;echo=20;space=20;size=40" },
        { leads, "Glass Melody", "glass melody over still water",
          "order=Text;voice=Glass;tempo=96;step=1/8;len=7;scale=Major pentatonic;range=1;decay=60;tone=90;width=70;echo=30;space=40;size=60;shimmer=20" },
        { leads, "Warm Lead", "warm wind over the hills",
          "order=Text;voice=Warm;tempo=104;step=1/8;len=7;scale=Minor;range=1;decay=70;drive=10;tone=68;width=50;echo=30;space=25;size=50" },
        { leads, "Singing Machine", "I am a singing machine. La la la. ",
          "order=Text;robot=Bazza;says=Words;talk=Sing;voice=Soft;tempo=100;step=1/8;len=7;scale=Major;range=1;decay=50;tone=75;width=50;echo=25;space=30;size=55;pad=20;padTone=Warm;robotLevel=40" },
        { leads, "Piano Melody", "a quiet song for a rainy day",
          "order=Text;voice=Piano;tempo=92;step=1/8;len=7;scale=Major;range=1;decay=60;tone=80;width=60;echo=20;space=30;size=55" },
        { leads, "Felt Lead", "soft felt on old strings",
          "order=Text;voice=Piano;tempo=84;step=1/8T;len=7;scale=Minor pentatonic;range=1;decay=50;tone=55;width=55;echo=25;space=35;size=60;mud=2" },
        { leads, "Music Box Tune", "twinkle little star above",
          "order=Text;voice=MusicBox;tempo=100;step=1/8;len=7;scale=Major;range=1;decay=55;tone=88;width=50;echo=20;space=30;size=50" },
        { leads, "Chip Lead", "CHIP TUNE LEVEL ONE",
          "order=Text;tempo=140;step=1/16;len=7;scale=Major pentatonic;range=1;decay=95;bits=8;tone=85;width=40;echo=45;space=10;size=30" },
        { leads, "Ocarina", "oh carry me over the meadow",
          "order=Text;voice=Soft;tempo=96;step=1/8;len=7;scale=Major pentatonic;range=1;decay=55;tone=72;width=40;echo=25;space=35;size=55" },
        { leads, "Flute Trills", "flutter trill flutter trill",
          "order=Text;voice=Soft;tempo=118;step=1/32;len=7;scale=Major;range=2;decay=22;tone=85;width=55;echo=20;space=30;size=50;air=1.5" },
        { leads, "Bell Lead", "bells ring at the end of the day",
          "order=Text;voice=Glass;tempo=88;step=1/8;len=7;scale=Minor pentatonic;range=1;decay=75;tone=92;width=60;echo=35;space=45;size=65;shimmer=30" },
        { leads, "Lyric Harp", "the harp remembers every song",
          "order=Text;voice=Harp;tempo=88;step=1/8;len=7;scale=Major;range=1;decay=75;tone=80;width=70;echo=30;space=40;size=65" },
        { leads, "Hero Theme", "RISE HERO RISE AND FIGHT",
          "order=Text;voice=Warm;tempo=132;step=1/8;len=7;scale=Major;range=2;decay=85;drive=25;tone=78;width=70;echo=30;space=35;size=60" },
        { leads, "Data Singer", "data data singing in the wires ",
          "order=Text;robot=Little Kevin;says=Words;talk=Sing;voice=Glass;tempo=110;step=1/8;len=7;scale=Major pentatonic;range=1;decay=45;tone=82;width=60;echo=30;space=25;size=45" },
        { leads, "Moonlight Lead", "moonlight on the silver lake",
          "order=Text;voice=Piano;tempo=70;step=1/8;len=7;scale=Minor;range=1;decay=65;tone=65;width=80;echo=35;space=60;size=80;shimmer=15;mud=1.5" },

        // Music: Glass & Bells
        { bells, "Glass Letters", "glass letters catch the light",
          "voice=Glass;tempo=110;step=1/16;len=4;spread=20;scale=Major pentatonic;range=2;decay=60;tone=92;width=80;echo=30;space=40;size=60;shimmer=25" },
        // ❄ snow.fall(); snow.melt(); ❄
        { bells, "Snow Code", "\xe2\x9d\x84 snow.fall(); snow.melt(); \xe2\x9d\x84",
          "voice=MusicBox;tempo=80;step=1/16;len=7;spread=50;scale=Major;range=2;decay=70;tone=90;width=90;echo=35;space=55;size=75;shimmer=40;order=Text" },
        { bells, "Music Box Memory", "the little dancer turns and turns",
          "voice=MusicBox;order=Text;tempo=72;step=1/8;len=7;spread=10;scale=Minor;range=1;decay=75;tone=80;width=60;echo=30;space=45;size=65" },
        // ICE ICE 0°C ICE MACHINE
        { bells, "Ice Machine", "ICE ICE 0\xc2\xb0" "C ICE MACHINE",
          "voice=Glass;tempo=128;step=1/32;len=5;spread=15;scale=Machine (5ths + octaves);range=1;decay=40;bits=12;tone=95;width=70;echo=25;space=30;size=45;air=2" },
        { bells, "Crystal Rain", "drip drop crystal rain falling",
          "voice=Glass;tempo=100;step=1/32;len=7;spread=90;scale=Major pentatonic;range=2;decay=50;tone=95;width=100;echo=40;space=50;size=70;shimmer=35" },
        { bells, "Server Room Nocturne", "the servers hum softly at midnight",
          "voice=MusicBox;tempo=66;step=1/8;len=7;spread=25;scale=Minor;range=1;decay=80;tone=70;width=80;echo=40;space=60;size=85;mud=3" },
        { bells, "Tin Box Lullaby", "hush now little one sleep",
          "voice=MusicBox;order=Text;tempo=76;step=1/8;len=7;scale=Major pentatonic;range=1;decay=60;bits=10;tone=70;width=40;echo=25;space=30;size=50" },
        { bells, "Glass Rain", "rain on the glass roof",
          "voice=Glass;tempo=84;step=1/16;len=7;spread=70;scale=Minor pentatonic;range=1;decay=65;tone=85;width=95;echo=45;space=60;size=80" },

        // Music: Plucks & Keys
        { plucks, "Warm Code", "run(); loop { a = b ^ c; } // 0x2F",
          "order=Ripple;voice=Pluck;tempo=116;step=1/16;len=3;spread=0;xor=0;rot=0;drift=0;scale=Minor;range=1;decay=45;bits=16;tone=80;width=60;echo=30;space=25;size=45;shimmer=0;pad=40;padTone=Warm;air=1.3" },
        { plucks, "Pluck Poem", "roses are red violets are blue",
          "order=Text;voice=Pluck;tempo=100;step=1/8;len=7;scale=Major;range=1;decay=80;tone=78;width=60;echo=30;space=25;size=45" },
        { plucks, "Paper Strings", "paper strings fold and unfold",
          "voice=Pluck;tempo=122;step=1/16;len=5;spread=20;scale=Major pentatonic;range=2;decay=60;tone=90;width=80;echo=20;space=15;size=30;air=1" },
        { plucks, "Pizzicato Logic", "if true then pluck else rest",
          "order=Text;voice=Pluck;tempo=128;step=1/16;len=7;scale=Minor;range=1;decay=60;tone=82;width=50;echo=15;space=20;size=35" },
        { plucks, "Warm Letters", "warm letters from home",
          "voice=Warm;tempo=96;step=1/16;len=4;spread=30;scale=Major;range=1;decay=55;tone=65;width=70;echo=30;space=30;size=55;pad=30;padTone=Warm;mud=3" },
        { plucks, "Analog Diary", "dear diary, today the tape ran out",
          "order=Text;voice=Warm;tempo=92;step=1/8;len=7;drift=10;scale=Minor pentatonic;range=1;decay=60;bits=14;tone=60;width=55;echo=35;space=25;size=50" },
        { plucks, "Felt Letters", "felt letters whisper",
          "voice=Piano;tempo=90;step=1/16;len=4;spread=25;scale=Major pentatonic;range=1;decay=55;tone=60;width=65;echo=25;space=35;size=55;mud=3" },
        { plucks, "Midnight Piano", "midnight and the city sleeps",
          "order=Text;voice=Piano;tempo=68;step=1/8;len=7;scale=Minor;range=2;decay=85;tone=70;width=75;echo=30;space=50;size=75;mud=4" },
        { plucks, "Harp Code", "harp.code = loop(strings)",
          "voice=Harp;tempo=112;step=1/16;len=5;spread=15;scale=Minor pentatonic;range=1;decay=40;tone=82;width=75;echo=25;space=30;size=50;mud=2" },
        { plucks, "Harp Rain", "drops on harp strings fall",
          "voice=Harp;tempo=100;step=1/32;len=7;spread=85;scale=Major pentatonic;range=2;decay=35;tone=85;width=100;echo=30;space=45;size=65;shimmer=15;mud=4" },
        { plucks, "Jade Garden", "jade garden, lotus pond, bamboo wind",
          "order=Text;voice=Harp;tempo=80;step=1/8T;len=7;scale=Major pentatonic;range=1;decay=50;tone=75;width=70;echo=30;space=45;size=65;air=1;mud=3" },
        { plucks, "Lantern Festival", "lanterns rise over the river",
          "voice=Pluck;tempo=108;step=1/16;len=6;spread=35;scale=Major pentatonic;range=2;decay=70;tone=85;width=85;echo=35;space=35;size=55;shimmer=20;pad=20" },
        { plucks, "Mountain Temple", "mountain temple bell at dawn",
          "order=Text;voice=Harp;tempo=62;step=1/8;len=7;scale=Minor pentatonic;range=0;decay=60;tone=68;width=70;echo=40;space=70;size=90;shimmer=25;pad=15;padTone=Warm;mud=5" },

        // Music: Arps & Riffs
        { arps, "Pocket Melody", "do re mi fa",
          "order=Text;voice=Pluck;tempo=120;step=1/16;len=1;scale=Major;range=1;decay=40;tone=80;width=50;echo=25;space=20;size=40" },
        { arps, "Bit Arp", "bitarp",
          "tempo=130;step=1/16;len=1;scale=Minor pentatonic;range=2;decay=30;bits=8;tone=85;width=60;echo=30;space=10;size=30" },
        { arps, "Word Riff", "word riff",
          "order=Text;voice=Warm;tempo=118;step=1/16;len=2;scale=Minor;range=1;decay=35;drive=15;tone=72;width=50;echo=20;space=15;size=35" },
        { arps, "Typewriter Groove", "clack clack ding! clack",
          "order=Text;tempo=104;step=1/16T;len=3;scale=Minor pentatonic;range=1;decay=45;tone=75;width=45;echo=15;space=10;size=25;mud=1.5" },
        { arps, "Arp Engine", "arpeggio",
          "tempo=140;step=1/32;len=2;spread=0;scale=Machine (5ths + octaves);range=2;decay=30;tone=80;width=70;echo=35;space=20;size=40" },
        { arps, "Chip Lullaby", "sleepy pixel",
          "order=Text;tempo=84;step=1/8;len=2;scale=Major;range=1;decay=55;bits=8;tone=65;width=50;echo=35;space=30;size=55" },
        { arps, "Glass Arp", "glassarp",
          "voice=Glass;tempo=124;step=1/16;len=1;scale=Minor;range=2;decay=45;tone=90;width=80;echo=35;space=30;size=50;shimmer=20;mud=4" },
        { arps, "Chiptune Hero", "HERO LEVEL UP",
          "order=Text;tempo=150;step=1/16;len=3;scale=Major;range=2;decay=70;bits=8;drive=10;tone=88;width=60;echo=20;space=10;size=25" },
        { arps, "Neon Drive", "neon drive night city",
          "voice=Warm;tempo=110;step=1/16;len=2;scale=Minor;range=2;decay=40;drive=35;tone=70;width=80;echo=40;space=25;size=50;mud=2" },
        { arps, "Piano Ostinato", "abcabcab",
          "tempo=116;voice=Piano;step=1/16;len=1;spread=0;scale=Minor;range=1;decay=45;tone=82;width=60;echo=20;space=30;size=55;mud=2.5;air=2" },

        // Music: Bass & Drive
        { basses, "Djent Grid", "djent djent dj dj djent",
          "order=Text;voice=MetalBass;tempo=140;step=1/16;len=3;scale=One note;range=0;decay=20;drive=80;tone=55;width=30;echo=0;space=5;size=20;mud=4" },
        { basses, "Chug Machine", "chugchugchug",
          "order=Text;voice=SawBass;tempo=130;step=1/16;len=2;scale=Minor;range=0;decay=30;drive=70;tone=50;width=30;echo=0;space=5;size=25;mud=1" },
        { basses, "Overdrive Arp", "overdrive",
          "voice=SawBass;tempo=125;step=1/16;len=1;scale=Machine (5ths + octaves);range=0;decay=30;drive=55;tone=40;width=50;echo=20;space=10;size=30" },
        { basses, "Acid Line", "acid acid squelch",
          "order=Text;voice=SawBass;tempo=128;step=1/16;len=3;spread=0;scale=Minor;range=1;decay=25;drive=45;tone=85;width=40;echo=25;space=5;size=20" },
        { basses, "Rolling Bass", "rolling rolling",
          "order=Text;voice=SawBass;tempo=112;step=1/16T;len=3;scale=Minor;range=0;decay=35;drive=20;tone=45;width=30;echo=10;space=10;size=30;mud=2" },
        { basses, "Industrial Pulse", "PULSE PULSE",
          "voice=MetalBass;tempo=120;step=1/8;len=1;scale=One note;range=0;decay=40;bits=8;drive=60;tone=50;width=50;echo=25;space=35;size=55" },
        { basses, "Crushed Sub", "sub sub sub",
          "order=Text;voice=SawBass;tempo=96;step=1/8;len=2;scale=Minor;range=0;decay=40;bits=5;drive=45;tone=35;width=20;echo=0;space=0;size=20" },
        { basses, "Neuro Crawl", "neurocrawl",
          "voice=MetalBass;tempo=86;step=1/16T;len=7;spread=20;drift=30;scale=Alien;range=0;decay=45;drive=50;tone=35;width=60;echo=20;space=15;size=40;mud=5" },
        { basses, "Clockwork Bass", "tick tock bass",
          "order=Text;voice=SawBass;tempo=116;step=1/16;len=3;scale=Major;range=0;decay=30;drive=15;tone=65;width=50;echo=15;space=15;size=35" },
        { basses, "Steam Engine", "choo choo chuff chuff",
          "order=Text;voice=SawBass;tempo=100;step=1/8T;len=7;scale=Minor pentatonic;range=0;decay=40;drive=40;tone=50;width=40;echo=15;space=25;size=45;mud=2.5" },
        { basses, "Brass Boiler", "brass boiler blows",
          "order=Text;voice=MetalBass;tempo=104;step=1/16;len=3;scale=Major;range=1;decay=45;drive=35;tone=70;width=50;echo=20;space=25;size=45" },
        { basses, "Gear Grinder", "grind grind grind",
          "voice=MetalBass;tempo=136;step=1/32;len=4;spread=30;scale=Machine (5ths + octaves);range=0;decay=25;bits=6;drive=90;tone=36;width=60;echo=10;space=10;size=30;mud=3" },
        { basses, "Reese Roll", "reese reese",
          "voice=SawBass;tempo=88;step=1/8;len=2;drift=5;scale=Minor;range=0;decay=55;drive=25;tone=45;width=60;echo=15;space=20;size=40;mud=3" },
        { basses, "Drop Tuned", "DROP",
          "order=Text;voice=MetalBass;tempo=70;step=1/8;len=1;scale=One note;range=0;decay=65;drive=65;tone=40;width=30;echo=10;space=15;size=35;mud=4" },
        { basses, "Gallop Riff", "gallop gallop",
          "order=Text;voice=SawBass;tempo=150;step=1/16T;len=3;scale=Minor;range=0;decay=30;drive=75;tone=58;width=40;echo=5;space=5;size=25" },
        { basses, "Robot Funk", "get down robot funk ",
          "order=Text;voice=SawBass;tempo=108;step=1/16;len=3;scale=Minor pentatonic;range=1;decay=30;drive=30;tone=68;width=50;echo=20;space=15;size=35" },

        // Music: Beds & Lullabies
        { beds, "Night Bed", "night falls softly over everything",
          "voice=Soft;tempo=60;step=1/8;len=7;spread=60;scale=Major pentatonic;range=1;decay=90;tone=55;width=100;echo=40;space=70;size=85;shimmer=30;pad=28;padTone=Warm" },
        { beds, "Lullaby Protocol", "lullaby.exe running... sleep mode",
          "order=Text;voice=MusicBox;tempo=70;step=1/8;len=7;scale=Major;range=1;decay=70;tone=70;width=70;echo=35;space=50;size=70;pad=35" },
        { beds, "Soft Signals", "soft signals from far away",
          "voice=Soft;tempo=72;step=1/16;len=7;spread=70;scale=Minor pentatonic;range=2;decay=75;tone=60;width=90;echo=45;space=55;size=75;pad=30" },
        { beds, "Choir of Vowels", "aaa eee iii ooo uuu ",
          "order=Text;robot=Doris;says=Babble;talk=Sing;voice=Soft;tempo=66;step=1/8;len=7;scale=Major;range=1;decay=85;tone=60;width=90;echo=35;space=70;size=85;shimmer=45;pad=20;padTone=Warm" },
        { beds, "Humming Machine", "mmmm hmmmm mmmm",
          "voice=Hum;tempo=68;step=1/8;len=7;spread=40;scale=Machine (5ths + octaves);range=0;decay=85;tone=85;width=80;echo=35;space=55;size=75;pad=40;mud=1.5;padTone=Warm" },
        // ❄ data snow ❄ 0101 ❄
        { beds, "Data Snow", "\xe2\x9d\x84 data snow \xe2\x9d\x84 0101 \xe2\x9d\x84",
          "voice=Glass;tempo=64;step=1/16;len=7;spread=70;scale=Major pentatonic;range=2;decay=95;tone=75;width=100;echo=55;space=70;size=90;shimmer=50;pad=75" },
        { beds, "Warm Terminal", "> hello\n> goodnight",
          "order=Text;voice=Warm;tempo=76;step=1/8;len=7;scale=Minor;range=1;decay=80;tone=55;width=70;echo=30;space=45;size=65;pad=55;padTone=Warm;mud=2" },

        // Robot Voices
        { robots, "Mayday Bazza", "Mayday mayday. This is Bazza. Engine two is on fire. ",
          "order=Text;robot=Bazza;says=Words;talk=Natural;tempo=110;step=1/8;len=7;scale=One note;range=0;decay=35;bits=10;tone=65;width=30;echo=25;space=20;size=45;mud=2;spread=10" },
        { robots, "Doris On The Line", "Hello caller. Please hold. Your call is important to us. ",
          "order=Text;robot=Doris;says=Words;talk=Natural;tempo=100;step=1/8;len=7;scale=One note;range=0;decay=40;tone=80;width=30;echo=20;space=30;size=55;pad=15;padTone=Warm;mud=1.5;air=1;spread=20" },
        { robots, "Clive Counts", "one two three four five six seven eight nine ten ",
          "order=Text;robot=Clive;says=Words;talk=On the beat;tempo=100;step=1/8;len=7;scale=Machine (5ths + octaves);range=0;decay=30;tone=75;width=40;echo=20;space=20;size=45;robotLevel=35" },
        { robots, "Little Kevin Spells", "C A T spells cat. D O G spells dog. ",
          "order=Text;robot=Little Kevin;says=Letters;talk=Natural;tempo=110;step=1/8;len=7;scale=Major pentatonic;range=0;decay=30;tone=85;width=40;echo=15;space=15;size=35" },
        { robots, "Reginald Gossips", "Did you hear about the toaster? Shocking, simply shocking. ",
          "order=Text;robot=Reginald;says=Words;talk=Natural;tempo=120;step=1/8;len=7;scale=Major;range=0;decay=35;tone=78;width=40;echo=15;space=25;size=45;pad=10;robotLevel=100" },
        { robots, "Robot Choir", "Ah. Oh. We are the robot choir. ",
          "order=Text;robot=Big Norman;says=Words;talk=Sing;voice=Soft;tempo=72;step=1/8;len=7;scale=Major;range=1;decay=70;tone=65;width=90;echo=30;space=65;size=80;shimmer=40;pad=40;padTone=Warm" },
        { robots, "Big Norman", "I am Big Norman. I am very big. Do not argue with me. ",
          "order=Text;robot=Big Norman;says=Words;talk=On the beat;tempo=84;step=1/8;len=7;scale=One note;range=0;decay=40;tone=75;width=30;echo=20;space=30;size=55;robotLevel=100" },
        { robots, "Robot Arp", "ro bo ti ca ro bo ti ca ",
          "order=Text;robot=Bazza;says=Words;talk=Arp;tempo=120;step=1/16;len=7;scale=One note;range=0;decay=35;tone=80;width=50;echo=25;space=20;size=40;spread=10;robotLevel=60" },
        { robots, "Kevin Arpeggiates", "A B C 1 2 3 ",
          "order=Text;robot=Little Kevin;says=Letters;talk=Arp;tempo=120;step=1/8;len=7;scale=One note;range=0;decay=40;tone=85;width=50;echo=25;space=20;size=40;mud=1.5;spread=20" },
        { robots, "Babble Arp", "zibble zabble wop doo ",
          "order=Text;robot=Doris;says=Babble;talk=Arp;tempo=126;step=1/16;len=7;scale=Minor pentatonic;range=0;decay=30;tone=82;width=60;echo=30;space=20;size=40" },
        { robots, "Bazza Sings", "Daisy, Daisy, give me your answer, do. ",
          "order=Text;robot=Bazza;says=Words;talk=Sing;tempo=96;step=1/8;len=7;scale=Major;range=0;decay=45;tone=75;width=40;echo=25;space=35;size=55;pad=25;padTone=Warm;robotLevel=45" },
        { robots, "Ground Control", "Ground control to all stations. Launch window open. All systems go. ",
          "order=Text;robot=Clive;says=Words;talk=Natural;tempo=100;step=1/8;len=7;scale=One note;range=0;decay=30;bits=8;tone=65;width=20;echo=30;space=15;size=40" },

        // Showcase
        { showcase, "Game Dialogue", "Greetings, traveller! Will you help our village? ",
          "order=Text;robot=Little Kevin;says=Babble;talk=Natural;tempo=140;step=1/32;len=7;scale=Major pentatonic;range=1;decay=20;tone=85;width=40;echo=10;space=15;size=30" },
        { showcase, "Numbers Broadcast", "3 8 1 5 2 . 3 8 1 5 2 . 9 0 4 7 6 . ",
          "order=Text;robot=Big Norman;says=Letters;talk=On the beat;tempo=72;step=1/8;len=7;scale=One note;range=0;decay=45;bits=8;tone=45;width=20;echo=40;space=40;size=65;pad=25;padTone=Warm;mud=3" },
        { showcase, "Remain Calm", "Please remain calm. This is not a drill. Proceed to the nearest exit. ",
          "order=Text;robot=Doris;says=Words;talk=On the beat;tempo=100;step=1/8;len=7;xor=64;scale=One note;range=0;decay=50;tone=70;width=40;echo=25;space=30;size=55;pad=20;robotLevel=50" },
        { showcase, "Beeping Alarm", "beep   beep   beep   beep   ",
          "order=Text;tempo=120;step=1/16;len=7;scale=One note;range=0;decay=60;tone=85;width=20;echo=5;space=5;size=20" },
        { showcase, "Hull Breach", "WARNING. HULL BREACH ON DECK 4. SEAL BULKHEADS. ",
          "order=Text;robot=Bazza;says=Words;talk=On the beat;tempo=130;step=1/16;len=7;xor=64;scale=Machine (5ths + octaves);range=0;decay=55;bits=10;drive=40;tone=70;width=60;echo=20;space=30;size=50;mud=2;robotLevel=28" },
        { showcase, "Access Granted", "ACCESS GRANTED. Welcome, Commander. ",
          "order=Text;robot=Doris;says=Words;talk=Natural;voice=Glass;tempo=110;step=1/8;len=7;scale=Major;range=1;decay=45;tone=88;width=60;echo=25;space=30;size=50;shimmer=20;robotLevel=55" },
        { showcase, "Mainframe Boot", "BOOTING MAINFRAME... MEMORY CHECK 65536K OK. WELCOME. ",
          "order=Text;robot=Reginald;says=Words;talk=On the beat;tempo=124;step=1/32;len=7;scale=Machine (5ths + octaves);range=2;decay=25;bits=12;tone=80;width=60;echo=20;space=25;size=50" },
        { showcase, "Countdown", "Ten. Nine. Eight. Seven. Six. Five. Four. Three. Two. One. Lift off. ",
          "order=Text;robot=Big Norman;says=Words;talk=Natural;tempo=60;step=1/8;len=7;scale=One note;range=0;decay=50;tone=70;width=50;echo=30;space=45;size=70;pad=20;padTone=Warm;robotLevel=100" },
        { showcase, "Morse SOS", "SS SS SS   OOOOOO OOOOOO OOOOOO   SS SS SS      ",
          "tempo=120;order=Text;step=1/32;len=7;spread=0;scale=One note;range=0;decay=45;tone=70;width=20;echo=0;space=8;size=30;mud=1" },
        { showcase, "System Failure", "SYSTEM FAILURE. SYSTEM FAIL... FAIL... F-F-FAIL. ",
          "order=Text;robot=Clive;says=Words;talk=On the beat;tempo=140;step=1/16;len=7;drift=20;rot=2;scale=Alien;range=2;decay=35;bits=6;drive=50;tone=65;width=80;echo=30;space=25;size=45;robotLevel=40" },
    };
} // namespace

// Takes no arguments and needs no set-up call, because the first use builds the list. The result
// is const and shared by all callers, so a preset that is to be edited has to be copied first. The
// rows keep the order of the table, which means that an index taken from this list shifts when a
// row is inserted or moved; the name and category are steadier ways to refer to a preset.
const std::vector<FactoryPresetRow>& getFactoryPresetTable()
{
    // The lambda is called on the spot by the brackets after its body, which lets the list be
    // filled step by step and still be const afterwards. As a static local it is set up once, and
    // C++ makes other threads that arrive meanwhile wait until it is ready. If building throws,
    // for example when memory runs out, the variable counts as not initialised and the next call
    // tries again. The lambda captures nothing, since the table has static storage.
    static const std::vector<FactoryPresetRow> table = []
    {
        // A separate list that is not const is needed while filling, because push_back cannot be
        // used on the const one outside. It is local to the lambda, so no caller can see a
        // half-filled list. Its elements hold JUCE strings, which own their characters, and not
        // the raw pointers of the table.
        std::vector<FactoryPresetRow> built;
        // Makes room for all rows at once, so the vector does not have to grow and move its
        // strings several times. The count comes from the array type at compile time and follows
        // when rows are added or removed. Only the capacity changes and the size stays 0, which
        // the push_back calls rely on: with three rows, resize instead of reserve would give three
        // blank entries followed by the three real ones.
        built.reserve (std::size (rows));

        // Each member goes through fromUTF8 because the plain juce::String constructor for char
        // pointers expects ASCII and would not decode the escaped bytes. For example, the four
        // bytes 30 C2 B0 43 become the three characters of 0°C. Each literal is read up to its
        // closing zero byte, so a text cannot contain a zero itself. The braces fill the new row
        // by position, and since all four values are strings, a changed order would still compile.
        for (const auto& row : rows)
            built.push_back ({ juce::String::fromUTF8 (row.category), juce::String::fromUTF8 (row.name),
                               juce::String::fromUTF8 (row.text), juce::String::fromUTF8 (row.settings) });

        // Returning the local by its plain name lets the compiler build it directly in the static
        // variable, or at worst move it, so the strings are not copied one by one. Wrapping it in
        // std::move would gain nothing and would rule out the first of these.
        return built;
    }();

    // Gives out a reference to the static list, so a call after the first costs little more than a
    // check that the list exists. The reference stays valid until static objects are destroyed at
    // program exit, so it should not be used from the destructor of another static object that may
    // run later. A caller that writes auto without an ampersand gets a copy of the whole list.
    return table;
}

} // namespace Plovis
