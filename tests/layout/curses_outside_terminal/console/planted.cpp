// Planted for the layout check: ncurses belongs to the terminal folder only.
#include <curses.h>
