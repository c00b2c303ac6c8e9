/* The terminfo functions every terminfo library has, with the types of the
   oldest still shipped: ncurses 5.7 (macOS) built as it is by default,
   where NCURSES_CONST is empty, so strings are char *, and NetBSD's
   libterminfo.  The build compiles the POSIX terminal backend against this
   header alone: a call to anything newer (tiparm, say) or a const string
   where these take char * stops the build. */
#ifndef OLD_TERMINFO_TERM_H
#define OLD_TERMINFO_TERM_H

#ifdef __cplusplus
extern "C" {
#endif

int setupterm(char* term, int filedes, int* errret);
int tigetflag(char* capname);
int tigetnum(char* capname);
char* tigetstr(char* capname);
char* tparm(char* str, long p1, long p2, long p3, long p4, long p5, long p6, long p7,
            long p8, long p9);
int tputs(const char* str, int affcnt, int (*putc)(int));

#ifdef __cplusplus
}
#endif

#endif
