#pragma once

// The main window's fill (companies, accounts, the first account's user list with its figures),
// timed alone: the window is created offscreen, its 100 ms timer is stopped, and the fill runs
// once. Returns the milliseconds, or fails when the user list is not complete.
double timeMainWindowFill(int expectedPhones);
