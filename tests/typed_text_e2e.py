"""Typed text is shown, never obeyed.  A name typed with the sequence that
retitles a terminal's window (ESC ] 2 ; PWNED BEL) comes back on the
screen as the terminal's own echo shows it, ^[]2;PWNED^G, in listings,
verdicts and saved blocks alike; the window keeps its title and no text
after it is swallowed.  What the programs keep is the bytes as typed (the
address book's file), and on a pipe the output carries them unchanged."""
import os
import tempfile
import time
import unittest

import termtest

TYPED = "\x1b]2;PWNED\x07"
SHOWN = "^[]2;PWNED^G"

# Each program: the prompts and what is typed at them, the line on the
# screen that shows the typed text back (not the terminal's echo of it),
# and the text the program writes after it, which must not be swallowed.
CASES = [
    # memberdesk keeps nine bytes of a field: the BEL that would have ended
    # the sequence is cut off.
    ("memberdesk", [("번호 선택 :", "1"), ("번호 선택 :", "1"), ("아이디를 입력하십시오 :", TYPED),
                    ("이름을 입력하십시오 :", "kim"), ("나이를 입력하십시오 :", "20"),
                    ("성별을 입력하십시오 :", "m"), ("전화번호를 입력하십시오(-제외) :", "0101234"),
                    ("번호 선택 :", "2"), ("번호 선택 :", "2"), ("번호 선택 :", "1")],
     "아이디 : ^[]2;PWNED", "이름 : kim"),
    ("strcompare", [("첫 번째 비교할 문자열 입력 :", TYPED),
                    ("두 번째 비교할 문자열 입력 :", "")],
     SHOWN + "가 더 큽니다.", "계속하려면"),
    ("addrbook", [("입력 수 :", "1"), ("이름[0] :", TYPED), ("번호[0] :", "01011112222"),
                  ("메일[0] :", "a@b.c"), ("비고[0] :", "n")],
     "name [0] : " + SHOWN, "note [0] : n"),
]


def wait_prompt(t, prompt):
    """Waits until PROMPT ends the last row written: the program waits for
    the answer to it, not to an earlier prompt of the same text."""
    end = time.time() + termtest.HANG
    while time.time() < end:
        rows = [row.rstrip() for row in t.screen() if row.strip()]
        if rows and rows[-1].endswith(prompt):
            return
        time.sleep(0.05)
    raise AssertionError("no %r at the end of:\n%s" % (prompt, "\n".join(t.screen())))


def built(test, name):
    if not os.path.exists(termtest.program(name)):
        test.skipTest("%s is not built" % name)


class TypedText(unittest.TestCase):
    def test_typed_control_bytes_are_shown_on_the_terminal(self):
        for name, steps, shown, after in CASES:
            with self.subTest(program=name), tempfile.TemporaryDirectory() as cwd, \
                    termtest.Tmux([termtest.program(name)], cwd=cwd) as t:
                built(self, name)
                for prompt, line in steps:
                    wait_prompt(t, prompt)
                    t.type(line)
                    t.send("Enter")
                screen = t.wait_for(after)
                self.assertTrue(any(shown in row for row in screen), "\n".join(screen))
                self.assertNotIn("PWNED", t.title())
                if name == "addrbook":
                    t.wait_exit()
                    with open(os.path.join(cwd, "book.txt"), "rb") as f:
                        book = f.read()
                    self.assertIn(("\nname [0] : %s\n" % TYPED).encode(), book)

    def test_a_pipe_gets_the_bytes_as_typed(self):
        built(self, "strcompare")
        r = termtest.run("strcompare", TYPED + "\n\n\n")
        self.assertIn(TYPED + "가 더 큽니다.", r.out)


if __name__ == "__main__":
    termtest.main()
