"""The README's table of the programs is the table of programs
(cmake/programs.cmake) as the build writes it, row for row, and where the
README counts the programs in words it counts them all.

    readme_programs.py README.md BUILD/programs.md
"""
import re
import sys
import unittest

NUMBER_WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                "seventeen", "eighteen", "nineteen", "twenty"]


def table_rows(text):
    """The rows of the first table whose header starts "| Program |"."""
    lines = text.split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("| Program |"))
    rows = []
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        rows.append(line)
    return rows


class ReadmeTable(unittest.TestCase):
    def setUp(self):
        with open(README, encoding="utf-8") as f:
            self.readme = f.read()
        with open(MADE, encoding="utf-8") as f:
            self.made = f.read()

    def test_the_table_has_a_row_for_each_program_as_the_table_says(self):
        readme, made = table_rows(self.readme), table_rows(self.made)
        self.assertEqual(self.readme.split("| Program |")[1].split("\n")[0],
                         self.made.split("| Program |")[1].split("\n")[0])
        missing = [r for r in made if r not in readme]
        extra = [r for r in readme if r not in made]
        self.assertEqual((missing, extra), ([], []),
                         "the README's table differs from cmake/programs.cmake:\n"
                         "rows to add or correct:\n%s\nrows to remove:\n%s"
                         % ("\n".join(missing), "\n".join(extra)))

    def test_the_count_in_words_is_the_number_of_programs(self):
        count = len(table_rows(self.made))
        # Counts beyond ten only: smaller ones count other things (seven
        # methods, five pictures).
        for word in re.findall(r"\b(%s)\b" % "|".join(NUMBER_WORDS[10:]), self.readme,
                               re.IGNORECASE):
            self.assertEqual(word.lower(), NUMBER_WORDS[count - 1] if count <= 20 else None,
                             "the README counts %s programs; the table has %d" % (word, count))


if __name__ == "__main__":
    README, MADE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
