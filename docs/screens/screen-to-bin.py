#!/usr/bin/env python3
"""Plays CiteMaker's screen output on a model 80x25 PC text screen and
writes what the screen holds at the end as a text-mode memory image
(character byte, attribute byte; 4000 bytes) for `ansilove -t bin`.

Why not hand the byte stream to ansilove as ANSI: it does not fill the
rest of a row with the background on ESC[K (the title and bottom bars
come out as short stubs under their words), and it sizes the picture by
the last row written, not to 25 rows. A memory image has neither problem:
every cell is as the caller's terminal would hold it.

Usage: screen-to-bin.py OUTPUT-STREAM IMAGE
Warnings (unknown sequences, a scroll) go to standard error: the screens
are made never to scroll, so a scroll points at a drawing fault.
"""
import sys

COLUMNS, ROWS = 80, 25
# SGR 30-37 / 40-47 order (black, red, green, yellow, blue, magenta, cyan,
# white) to PC attribute order (black, blue, green, cyan, red, magenta,
# brown, light gray).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


class Screen:
    def __init__(self):
        self.fg, self.bg, self.bold, self.blink = 7, 0, False, False
        self.col, self.row = 1, 1
        self.wrap_pending = False
        self.cells = [[(32, 0x07)] * COLUMNS for _ in range(ROWS)]
        self.warnings = []

    def attr(self):
        fg = ANSI_TO_PC[self.fg] | (8 if self.bold else 0)
        return fg | (ANSI_TO_PC[self.bg] << 4) | (0x80 if self.blink else 0)

    def blank(self):
        # Clearing fills with the background in force, as the PC does.
        return (32, ANSI_TO_PC[self.bg] << 4)

    def scroll(self):
        self.warnings.append("the screen scrolled one row")
        self.cells.pop(0)
        self.cells.append([self.blank()] * COLUMNS)

    def line_feed(self):
        if self.row == ROWS:
            self.scroll()
        else:
            self.row += 1

    def put(self, byte):
        if self.wrap_pending:
            self.col, self.wrap_pending = 1, False
            self.line_feed()
        self.cells[self.row - 1][self.col - 1] = (byte, self.attr())
        if self.col == COLUMNS:
            # Wrap only when the next character comes, so that writing the
            # last column of the last row does not scroll.
            self.wrap_pending = True
        else:
            self.col += 1

    def sgr(self, params):
        for p in params or [0]:
            if p == 0:
                self.fg, self.bg, self.bold, self.blink = 7, 0, False, False
            elif p == 1:
                self.bold = True
            elif p == 5:
                self.blink = True
            elif p == 22:
                self.bold = False
            elif p == 25:
                self.blink = False
            elif 30 <= p <= 37:
                self.fg = p - 30
            elif 40 <= p <= 47:
                self.bg = p - 40
            elif p == 39:
                self.fg = 7
            elif p == 49:
                self.bg = 0
            else:
                self.warnings.append("SGR %d ignored" % p)

    def csi(self, params, final):
        n = params[0] if params else 0
        step = max(n, 1)
        self.wrap_pending = False
        if final in "Hf":
            row = params[0] if len(params) > 0 and params[0] else 1
            col = params[1] if len(params) > 1 and params[1] else 1
            self.row, self.col = min(row, ROWS), min(col, COLUMNS)
        elif final == "A":
            self.row = max(self.row - step, 1)
        elif final == "B":
            self.row = min(self.row + step, ROWS)
        elif final == "C":
            self.col = min(self.col + step, COLUMNS)
        elif final == "D":
            self.col = max(self.col - step, 1)
        elif final == "J" and n == 2:
            self.cells = [[self.blank()] * COLUMNS for _ in range(ROWS)]
            self.row, self.col = 1, 1
        elif final == "K" and n == 0:
            row = self.cells[self.row - 1]
            for c in range(self.col - 1, COLUMNS):
                row[c] = self.blank()
        elif final == "m":
            self.sgr(params)
        else:
            self.warnings.append("ESC[%s%s ignored"
                                 % (";".join(map(str, params)), final))

    def feed(self, data):
        i = 0
        while i < len(data):
            b = data[i]
            i += 1
            if b == 27 and i < len(data) and data[i] == ord("["):
                j = i + 1
                while j < len(data) and not 0x40 <= data[j] <= 0x7E:
                    j += 1
                if j >= len(data):
                    self.warnings.append("escape sequence cut at the end")
                    break
                text = data[i + 1:j].decode("ascii", "replace")
                params = [int(p) if p.isdigit() else 0
                          for p in text.split(";")] if text else []
                self.csi(params, chr(data[j]))
                i = j + 1
            elif b == 13:
                self.col, self.wrap_pending = 1, False
            elif b == 10:
                self.wrap_pending = False
                self.line_feed()
            elif b == 8:
                self.col, self.wrap_pending = max(self.col - 1, 1), False
            elif b == 7:
                pass
            else:
                # Every other byte, control bytes included, shows its code
                # page 437 glyph (the setup screen's arrows are 30 and 31).
                if b == 27:
                    self.warnings.append("lone ESC shown as a glyph")
                self.put(b)

    def image(self):
        # A picture cannot blink: blinking cells are shown as they look
        # while lit. (ansilove would take the blink bit over black for a
        # dark gray background.)
        return bytes(x for row in self.cells
                     for ch, attr in row for x in (ch, attr & 0x7F))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: screen-to-bin.py OUTPUT-STREAM IMAGE")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    screen = Screen()
    screen.feed(data)
    for w in sorted(set(screen.warnings)):
        print("%s: %s" % (sys.argv[1], w), file=sys.stderr)
    with open(sys.argv[2], "wb") as f:
        f.write(screen.image())


if __name__ == "__main__":
    main()
