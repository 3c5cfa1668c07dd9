#!/usr/bin/env python3
"""Writes the fuzz seed corpora into tests/data/fuzz/<target>/.

Run from anywhere; the seeds are small inputs in each target's own layout
(see fuzz_checks.h) that reach the interesting paths at once."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "tests" / "data" / "fuzz"
STYLES = b"12345678AB"

HEADER = b"JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n"
LONG = b"I tried the new settings last night and they worked fine. Thanks a lot."
MESSAGES = {
    "worked": HEADER + LONG + b"\r\nSee you on Monday.\r\n\r\nBye\r\n",
    "marks": HEADER + LONG + b"\x01\r\n" + LONG + b" and more\x01\r\nend\x01\x01\r\n",
    "colors": HEADER + b"\x031Red \x032green \x033blue " * 8 + b"\r\n\x03" + b"x" * 70 + b"\x03\r\n",
    "ctrlz": HEADER + b"before the mark\r\n\x1aafter the mark\r\n",
    "cr_only": b"CR ONLY\rTue Feb  2 10:00:00 1999\rone\rtwo\r\rthree\nwith a lone LF\r",
    "dashes": HEADER + b"-" * 70 + b"\r\n" + b"word " * 60 + b"\r\nshort.\r\n",
    "header_only": b"NOBODY\r\nWed Dec 31 23:59:59 1997\r\n",
    "long_line": HEADER + (b"a" * 40 + b" ") * 20 + b"\r\n" + b"x" * 300 + b"\r\n",
    "empty": b"",
    "lf_only": b"ADA ORR\nTue Dec 22 19:32:45 2026\nLine one.\nLine two,\r\nwith CR LF after the first LF.\n",
}
CONFIGS = {
    "none": b"",
    "colors": b"6235\r\n",
    "custom": b"4701\r\nQuoted\r\n\x033--- quoted ---\r\n\x033--- end ---\r\nBare\r\n\r\n\r\n",
    "short": b"32",
    "blank_a": b"3210\r\n",
    "long_name": b"1234\r\nA name longer than twelve\r\n" + b"h" * 300 + b"\r\nfoot\r\nUNDEFINED\r\n",
}
OPTION_LINES = {
    "quote": [b"--colors=pipe", b"msg.txt", b"--message-form=body", b"quote.txt"],
    "every_option": [b"--colors=ctrl-a", b"--message-form=header", b"--line-ends=any", b"--control-lines=drop",
                     b"--from=Ada Orr", b"--date=2024-02-29", b"--charset=utf-8", b"--screen-charset=cp437",
                     b"--log=run.log", b"--check-config", b"m", b"q"],
    "to_and_config": [b"--to=Bob Ray", b"--config=/etc/citemakr/CITEMAKR.CFG", b"m", b"q"],
    "double_dash": [b"--from=", b"--", b"--odd", b"--colors=none"],
    "bad_values": [b"--date=1900-02-29", b"--colors=PIPE", b"--from=\x1b[2J", b"--log=", b"--to=", b"--config="],
    "flags": [b"--help=1", b"--version", b"--help", b"/S"],
    "unknown": [b"--colour=pipe", b"-x", b"--", b"---"],
}
RANGES = [(1, 0), (2, 4), (3, 0), (5, 2), (1, 1), (0, 9)]
# Settings after line 7 that make both custom styles initials styles.
INITIALS = CONFIGS["custom"] + b"A.prefix= %i> \r\nB.prefix=\x033%i>\x030 \r\nB.width=20\r\n"
QUOTED = HEADER + b" AB> an old quote\r\n>>>> deep\r\n   \r\n" + LONG + b"\r\n> " + b"q" * 300 + b"\r\n"
SETTINGS = {
    "prefix": b"A.prefix= %i> \r\nB.prefix=>\r\n",
    "widths": b"a.width=20\r\nB.WIDTH=255\r\nA.width=300\r\n",
    "wide_prefix": b"A.prefix=" + b"x" * 40 + b"\r\nA.width=20\r\n",
    "ignored": b"\r\nno equals\r\nC.prefix=1\r\nB.width= 40\r\nB.prefix=1\r\nB.prefix=2\r\n",
    "message": b"B.prefix=%i>\r\nB.width=21\r\n\x1a" + QUOTED,
}
# For --charset=utf-8: wide and combining characters at the window's edge,
# and every kind of bad sequence, in the body, the sender and the styles.
UTF8_MESSAGES = {
    "wide_edge": "漢字 DOE #5\r\nMon Jun 14 21:35:08 1993\r\n".encode() + b"a" * 63 + "日本 語".encode() * 12 + b"\r\n",
    "marks": HEADER + "e\u0301".encode() * 70 + " \U0001F468\u200D\U0001F469 \u00AD".encode() + b"\r\n",
    "bad_bytes": b"Jos\xE9\r\nMon Jun 14 21:35:08 1993\r\n\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \x80\xBF \xE2\x82\r\n\xF0\x9F\x98",
    "colors_wide": HEADER + ("\x031日\x038本" * 20).encode() + b"\r\n",
}
# Words wider than the window cut after a joiner, for the paragraph rules:
# the next piece's first emoji shows its columns at the start of its line.
UTF8_PARAGRAPH_MESSAGES = {
    "joiner_cut": HEADER + ("a" * 62 + "j\u200D\U0001F44D\U0001F3FD and " + "j\u200D\U0001F44D\U0001F3FD" * 40).encode()
    + b"\r\n",
}
# The reason first, then the parameters.
LOG_LINES = {
    "plain": [b"quote written", b"msg.txt", b"quote.txt"],
    "controls": [b"bad option: --from=\x1b[2J\t", b"a\nb", b"q\rt", b"\x7f", b"C:\\BBS\\x41"],
    "quoting": [b"cannot open the message file: No such file or directory", b"", b"x y", b"say \"hi\"", b"\t"],
    "c1": [b"signal SIGHUP", b"\x85\x9b", b"\xc2\x85\xc2\x9f", "\u00e9\u20ac\u2026 \u5f15\u7528".encode()],
    "long_args": [b"quote written", b"msg.txt", "\u20ac".encode() * 1500, b"\x01" * 400],
    "long_both": [b"bad option: " + b"r\\" * 2500, b" " * 3000, b"x"],
}
UTF8_CONFIG = "4701\r\nÜbersicht\xE9\r\n\x033── 引用 ──\r\n\x033end\r\n日本語の名前です\r\n-\r\n-\r\n".encode()
UTF8_PARAGRAPH_CONFIG = UTF8_CONFIG + b"reflow=paragraphs\r\n"
# Lines of tabs by the paragraph rules, expanded as they are written.
TABS_CONFIG = INITIALS + b"reflow=paragraphs\r\n"
TABS = HEADER + b"\t" * 3000 + b"x\r\nJD>\t" + b"ab\tc" * 700 + b"\r\nAB> CD>\t---\tfoo\t\tbar\r\n\t\t\x031\t\r\n"


def quote_seed(style, start, finish, config, message):
    return bytes([STYLES.index(style), (start + 1) % 20, finish % 24, len(config) & 255, len(config) >> 8]) + config + message


def write(target, name, data):
    folder = ROOT / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    configs = list(CONFIGS.items())
    for i, (name, message) in enumerate(MESSAGES.items()):
        style = STYLES[i % len(STYLES)]
        config_name, config = configs[i % len(configs)]
        start, finish = RANGES[i % len(RANGES)]
        write("quote_fuzz", f"{name}_{chr(style)}_{config_name}", quote_seed(style, start, finish, config, message))
    for style in STYLES:
        write("quote_fuzz", f"style_{chr(style)}", quote_seed(style, 1, 0, CONFIGS["custom"], MESSAGES["worked"]))
    for i, (name, message) in enumerate(UTF8_MESSAGES.items()):
        for style in (STYLES[i], STYLES[i + 4], b"A"[0]):
            write("utf8_fuzz", f"{name}_{chr(style)}", quote_seed(style, 1, 0, UTF8_CONFIG, message))
    for style in b"2B":
        write("quote_fuzz", f"tabs_{chr(style)}", quote_seed(style, 1, 0, TABS_CONFIG, TABS))
    for name, message in UTF8_PARAGRAPH_MESSAGES.items():
        for style in b"24":
            write("utf8_fuzz", f"{name}_{chr(style)}", quote_seed(style, 1, 0, UTF8_PARAGRAPH_CONFIG, message))
    for name, config in CONFIGS.items():
        write("config_fuzz", name, config)
    write("config_fuzz", "ctrlz", b"47\x1a01\r\nX\r\n")
    write("config_fuzz", "cr_only", b"1234\rA\rhead\rfoot\rB\rhb\rfb\r")
    for style in b"AB":
        write("quote_fuzz", f"initials_{chr(style)}", quote_seed(style, 1, 0, INITIALS, QUOTED))
        write("quote_fuzz", f"initials_range_{chr(style)}", quote_seed(style, 2, 4, INITIALS, MESSAGES["worked"]))
    for name, settings in SETTINGS.items():
        write("settings_fuzz", name, settings)
    write("record_fuzz", "match", bytes([1, 3]) + b"abcdefghijkl")
    write("record_fuzz", "match_crlf", bytes([3, 2]) + b"quote fi" + b"\r\n")
    write("record_fuzz", "match_lf", bytes([5, 1]) + b"abcd" + b"\n")
    write("record_fuzz", "match_ctrlz", bytes([7, 2]) + b"12345678" + b"\x1atrailing")
    write("record_fuzz", "stale", bytes([0, 2]) + b"12345678" + b"CA6598D0")
    write("record_fuzz", "zeros", bytes([9, 128]) + bytes(512) + b"00000000")
    for name, words in OPTION_LINES.items():
        write("options_fuzz", name, b"\0".join(words))
    for name, words in LOG_LINES.items():
        write("log_fuzz", name, b"\0".join(words))


if __name__ == "__main__":
    main()
