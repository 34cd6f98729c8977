/* The machine's own limit for the waits of the benchmark script: the four
 * moves and clicks made as tunzo makes them on one screen (XTest motion,
 * press, release, one flush), with a bare clock_nanosleep to an absolute
 * deadline DELAY milliseconds after each of the first three clicks was sent;
 * no script, no window, no confirmation by the server.
 *
 *   bare_wait DELAY_MS SLACK_NS X1 Y1 X2 Y2 X3 Y3 X4 Y4   (screen points)
 *
 * SLACK_NS 0 sleeps with the timer slack the process was given (50 us
 * unless its starter changed it); any other value is set first
 * (PR_SET_TIMERSLACK; 1 is the least).
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <time.h>

static void MoveAndClick(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

static void SleepFromNow(long milliseconds) {
  struct timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += (milliseconds % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, NULL) == EINTR) {
  }
}

int main(int argc, char** argv) {
  if (argc != 11) return 2;
  const long delay = atol(argv[1]);
  const unsigned long slack = strtoul(argv[2], NULL, 10);
  if (slack != 0 && prctl(PR_SET_TIMERSLACK, slack, 0, 0, 0) != 0) return 1;
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  for (int point = 0; point < 4; ++point) {
    if (point > 0) SleepFromNow(delay);
    MoveAndClick(display, atoi(argv[3 + 2 * point]), atoi(argv[4 + 2 * point]));
  }
  XCloseDisplay(display);
  return 0;
}
