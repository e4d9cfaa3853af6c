/* The yardstick of the start-up benchmark, not part of the program: the least a C program
 * does with ncurses to show the same introduction screen (light cyan on red, the pause
 * prompt blinking) and wait for a key, as a programmer would write it. */

#include <curses.h>

static const char* const kIntroduction[] = {
    "This program calculates EME station capability based on the method",
    "detailed in the 1991 VORB Handbook.  The program will determine any",
    "of the following parameters as an unknown based on input of the other",
    "parameters.  Simply enter the known values when prompted.  Enter -1 ",
    "for the unknown parameter you wish to calculate.  The program will ",
    "then find its actual value.  Please - only one unknown per run !!",
};

static const char* const kLabels[] = {
    "Transmit Station Power (watts)", "Transmit Feedline Loss (db)", "Transmit Antenna Gain (dbi)",
    "Path Loss (251.5 - 253.5)",      "Receive Antenna Gain (dbi)",  "Receive Feedline Loss (db)",
    "Receiver Noise Figure (db)",     "Receiver Bandwidth (Hz)",     "Signal to Noise Ratio (db)",
};

int main(void) {
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(1, COLOR_CYAN, COLOR_RED);
  bkgd(COLOR_PAIR(1) | A_BOLD | ' ');
  attrset(COLOR_PAIR(1) | A_BOLD);
  for (int line = 0; line < 6; ++line) mvaddstr(line, 0, kIntroduction[line]);
  for (int label = 0; label < 9; ++label) mvaddstr(9 + label, 19, kLabels[label]);
  attron(A_BLINK);
  mvaddstr(21, 19, "Press any key to continue...");
  refresh();
  getch();
  endwin();
  return 0;
}
