/* What the POSIX terminal backend may take from curses.h beside the
   terminfo functions of term.h (see there): the two results. */
#ifndef OLD_TERMINFO_CURSES_H
#define OLD_TERMINFO_CURSES_H

#define OK 0
#define ERR (-1)

#endif
