/* Eight threads solve different stations at the same time, failing and not, again and again;
 * every result must equal the result of the same station solved alone before the threads
 * started: the solved value, the unknown, the error and its place, message and cause. The
 * failing stations fail in different formulas and operations (a logarithm of the transmit
 * power, of the noise power, a division by the bandwidth, the store of a transmit power beyond
 * the single range), so that a place or cause carried over from another thread's solve shows.
 * Prints the first differences and ends with status 1 when there is one. */
#include <emecalc.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { THREADS = 8, SOLVES = 3000, ROUNDS = 4, KINDS = 8 };

/* The kinds of station a thread solves in turn; each is varied by the solve's number. */
static void make_station(int thread, int solve, float value[EMECALC_QUANTITIES]) {
  static const float kinds[KINDS][EMECALC_QUANTITIES] = {
      {500, 1, 22, 252, 22, .5f, .8f, 50, -1},   /* solved: the ratio */
      {0, 1, 22, 252, 22, .5f, .8f, 50, -1},     /* 5 at 7F76:0164 */
      {500, 1, 22, 252, 22, .5f, -1, 0, 7.5f},   /* 11 at 7F76:01B3 */
      {-1, 1, 22, 252, 22, .5f, .8f, 50, 366},   /* 6 at 7F76:0267 */
      {500, 1, 22, 252, 22, .5f, .8f, -1, 7.5f}, /* solved: the bandwidth */
      {500, 1, 22, 252, 22, .5f, .8f, 0, -1},    /* 5 at 7F76:0194 */
      {-1, 1, 22, 252, 22, .5f, .8f, 50, 7.5f},  /* solved: the power */
      {500, 1, 22, 252, 22, 50000, .8f, 50, -1}, /* 6 at 7F76:0186 */
  };
  const int kind = (solve * 3 + thread) % KINDS;
  memcpy(value, kinds[kind], sizeof kinds[kind]);
  /* Different stations in every solve: a path loss a little longer or shorter. */
  value[3] += (float)((solve + 37 * thread) % 200 - 100) / 16;
}

/* The same solution: the nine values bit for bit, and every other field. */
static int same_solution(const emecalc_solution* a, const emecalc_solution* b) {
  int i;
  for (i = 0; i < EMECALC_QUANTITIES; ++i) {
    uint32_t bits_a, bits_b;
    memcpy(&bits_a, &a->value[i], sizeof bits_a);
    memcpy(&bits_b, &b->value[i], sizeof bits_b);
    if (bits_a != bits_b) return 0;
  }
  return a->unknown == b->unknown && a->error == b->error &&
         strcmp(a->location, b->location) == 0 && strcmp(a->message, b->message) == 0 &&
         strcmp(a->cause, b->cause) == 0;
}

static emecalc_solution alone[THREADS][SOLVES];

struct thread_result {
  int thread;
  long differences;
  long failed_solves;
  emecalc_solution first_different;
  int first_solve;
};

static void* solve_in_a_thread(void* argument) {
  struct thread_result* result = argument;
  int round, solve;
  for (round = 0; round < ROUNDS; ++round) {
    for (solve = 0; solve < SOLVES; ++solve) {
      float value[EMECALC_QUANTITIES];
      emecalc_solution out;
      make_station(result->thread, solve, value);
      if (emecalc_solve(value, &out) > 0) ++result->failed_solves;
      if (!same_solution(&out, &alone[result->thread][solve])) {
        if (result->differences == 0) {
          result->first_different = out;
          result->first_solve = solve;
        }
        ++result->differences;
      }
    }
  }
  return NULL;
}

int main(void) {
  pthread_t threads[THREADS];
  struct thread_result results[THREADS];
  int thread, solve, failed = 0;
  long failing_alone = 0;
  for (thread = 0; thread < THREADS; ++thread) {
    for (solve = 0; solve < SOLVES; ++solve) {
      float value[EMECALC_QUANTITIES];
      make_station(thread, solve, value);
      if (emecalc_solve(value, &alone[thread][solve]) > 0) ++failing_alone;
    }
  }
  if (failing_alone == 0 || failing_alone == (long)THREADS * SOLVES) {
    fprintf(stderr, "the stations must both fail and solve: %ld failing\n", failing_alone);
    return 1;
  }

  memset(results, 0, sizeof results);
  for (thread = 0; thread < THREADS; ++thread) {
    results[thread].thread = thread;
    if (pthread_create(&threads[thread], NULL, solve_in_a_thread, &results[thread]) != 0) {
      fprintf(stderr, "cannot start thread %d\n", thread);
      return 1;
    }
  }
  for (thread = 0; thread < THREADS; ++thread) pthread_join(threads[thread], NULL);

  for (thread = 0; thread < THREADS; ++thread) {
    const struct thread_result* result = &results[thread];
    if (result->differences != 0) {
      const emecalc_solution* expected = &alone[thread][result->first_solve];
      const emecalc_solution* got = &result->first_different;
      fprintf(stderr,
              "thread %d: %ld results differ from the same solve alone; the first, solve %d: "
              "error %d at '%s' ('%s') instead of %d at '%s' ('%s')\n",
              thread, result->differences, result->first_solve, got->error, got->location,
              got->cause, expected->error, expected->location, expected->cause);
      failed = 1;
    }
  }
  if (failed) return 1;
  printf("%d threads, %d solves each (%ld of every %d failing): every result as solved alone\n",
         THREADS, SOLVES * ROUNDS, failing_alone / THREADS, SOLVES);
  return 0;
}
