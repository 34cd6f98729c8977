/* The machine's own limit beside the wait figures under Wine: a bare
   clock_nanosleep to an absolute deadline, run natively and timed like
   wait_accuracy.exe times its waits (the clock read around each wait), with
   the timer slack the process was given and with the least (1 ns).

     native_wait ROUNDS DELAY_MS

   Prints a table row for each, as wait_accuracy.exe does. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <time.h>

static long long Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

static double Overshoot(int delay) {
  const long long start = Now();
  const long long end = start + delay * 1000000LL;
  const struct timespec deadline = {end / 1000000000LL, end % 1000000000LL};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, NULL) == EINTR) {
  }
  return (double)(Now() - end) / 1e6;
}

static int Ascending(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static void PrintRow(const char* name, int delay, double* overshoots, int count) {
  qsort(overshoots, (size_t)count, sizeof *overshoots, Ascending);
  printf("| %s | %d | %d | %.3f | %.3f | %.3f |\n", name, delay, count, overshoots[count / 2],
         overshoots[count * 9 / 10], overshoots[count - 1]);
}

int main(int argc, char** argv) {
  if (argc != 3 || atoi(argv[1]) <= 0) return 2;
  const int rounds = atoi(argv[1]);
  const int delay = atoi(argv[2]);
  const unsigned long given = (unsigned long)prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  double* given_slack = calloc((size_t)rounds, sizeof(double));
  double* least_slack = calloc((size_t)rounds, sizeof(double));
  if (given_slack == NULL || least_slack == NULL) return 1;
  for (int i = 0; i < rounds; ++i) {
    prctl(PR_SET_TIMERSLACK, given, 0, 0, 0);
    given_slack[i] = Overshoot(delay);
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    least_slack[i] = Overshoot(delay);
  }
  PrintRow("clock_nanosleep, native", delay, given_slack, rounds);
  PrintRow("clock_nanosleep, native, least slack", delay, least_slack, rounds);
  free(given_slack);
  free(least_slack);
  return 0;
}
