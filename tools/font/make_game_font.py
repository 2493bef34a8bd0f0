#!/usr/bin/python3
"""Cuts the game's font out of Debian's font packages.

Every character the game shows (the list qv_font_chars writes) is kept in one of two faces, which
a text falls back through in this order, as the screens have always been drawn:
  Quorvane Sans     Latin, digits, punctuation and symbols, from DejaVu Sans (fonts-dejavu-core,
                    the Bitstream Vera licence); its line box is the one the screens are laid out
                    and measured against;
  Quorvane Sans SC  the Chinese, and whatever else DejaVu lacks, from Noto Sans CJK SC
                    (fonts-noto-cjk, SIL Open Font License 1.1), always in its simplified forms.
Both are renamed to the game's own families, as their licences ask of a changed font, which also
keeps them apart from a copy the system holds. The same inputs give the same bytes, so the kept
files change only when the characters do.

    make_game_font.py --characters game_characters.txt --out assets/game/fonts
"""

import argparse
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

NOTO = "/usr/share/fonts/opentype/noto/NotoSansCJK-{style}.ttc"
NOTO_MEMBER = "Noto Sans CJK SC"
NOTO_COPYRIGHT = "/usr/share/doc/fonts-noto-cjk/copyright"
DEJAVU = {"Regular": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "Bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}
DEJAVU_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"

FAMILY = "Quorvane Sans"
CHINESE_FAMILY = "Quorvane Sans SC"
STYLES = ("Regular", "Bold")

# Chinese is always drawn in its simplified forms, whatever the system's language; nothing is set
# vertically.
DROPPED_FEATURES = {"locl", "vert", "vrt2", "vkrn", "vpal", "vhal", "valt", "vkna"}


def load_noto(style):
    path = NOTO.format(style=style)
    collection = TTCollection(path, lazy=True)
    for number, member in enumerate(collection.fonts):
        if member["name"].getDebugName(1) == NOTO_MEMBER:
            return TTFont(path, fontNumber=number, recalcTimestamp=False)
    sys.exit(f"{path}: no {NOTO_MEMBER}")


def cut(font, codepoints):
    options = subset.Options()
    options.name_IDs = ["*"]  # the copyright, licence and trademark notices stay
    options.name_languages = [0x0409]
    options.notdef_outline = True
    options.layout_features = [f for f in options.layout_features if f not in DROPPED_FEATURES]
    options.drop_tables += ["vhea", "vmtx", "VORG", "MATH"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)


def rename(font, family, style, origin):
    name = font["name"]
    postscript = family.replace(" ", "") + "-" + style
    for name_id in (1, 2, 3, 4, 6, 16, 17, 21, 22, 25):
        name.removeNames(nameID=name_id)
    for name_id, text in ((1, family), (2, style), (3, f"{postscript}; cut from {origin}"),
                          (4, f"{family} {style}"), (6, postscript)):
        name.setName(text, name_id, 3, 1, 0x409)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FullName = f"{family} {style}"
        top.FamilyName = family


def licence_text(copyright_file, licence):
    """The licence paragraph of a Debian copyright file, as plain text."""
    text = open(copyright_file, encoding="utf-8").read()
    match = re.search(r"^License: " + re.escape(licence) + r"\n((?: .*\n?)+)", text, re.M)
    if not match:
        sys.exit(f"{copyright_file}: no licence {licence}")
    lines = [line[1:] for line in match.group(1).splitlines()]
    return "\n".join("" if line.strip() == "." else line for line in lines).strip() + "\n"


def write_text(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def common_cmap(fonts):
    return set.intersection(*(set(f.getBestCmap()) for f in fonts))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--characters", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    wanted = sorted({ord(c) for c in open(args.characters, encoding="utf-8").read()})
    os.makedirs(args.out, exist_ok=True)

    dejavu = {style: TTFont(DEJAVU[style], recalcTimestamp=False) for style in STYLES}
    noto = {style: load_noto(style) for style in STYLES}
    in_dejavu = common_cmap(dejavu.values())
    latin = [c for c in wanted if c in in_dejavu]
    chinese = [c for c in wanted if c not in in_dejavu]
    in_noto = common_cmap(noto.values())
    missing = [c for c in chinese if c not in in_noto]
    if missing:
        sys.exit("no font holds: " + " ".join(f"U+{c:04X} {chr(c)}" for c in missing))

    for style in STYLES:
        cut(dejavu[style], latin)
        rename(dejavu[style], FAMILY, style, "DejaVu Sans " + style)
        dejavu[style].save(os.path.join(args.out, f"{FAMILY.replace(' ', '')}-{style}.ttf"))
        cut(noto[style], chinese)
        rename(noto[style], CHINESE_FAMILY, style, f"{NOTO_MEMBER} {style}")
        noto[style].save(os.path.join(args.out, f"{CHINESE_FAMILY.replace(' ', '')}-{style}.otf"))

    notice = dejavu["Regular"]["name"].getDebugName(0)
    write_text(os.path.join(args.out, "LICENSE-DejaVu.txt"),
               f"{FAMILY} (QuorvaneSans-*.ttf) is cut from DejaVu Sans.\n{notice}\n\n"
               + licence_text(DEJAVU_COPYRIGHT, "bitstream-vera"))
    notice = noto["Regular"]["name"].getDebugName(0)
    write_text(os.path.join(args.out, "OFL.txt"),
               f"{CHINESE_FAMILY} (QuorvaneSansSC-*.otf) is cut from {NOTO_MEMBER}.\n{notice}\n\n"
               + licence_text(NOTO_COPYRIGHT, "SIL-1.1"))
    print(f"{len(latin)} characters from DejaVu Sans, {len(chinese)} from {NOTO_MEMBER}")


if __name__ == "__main__":
    main()
