#pragma once

// The dialogue's steps as C++20 coroutines. A step that waits (for a key, for the end of a
// pause) is a Task: it reads as straight-line code and co_awaits what it waits for, and the
// front-end's loop resumes it once that is there. A task may also end the program instead of
// returning (co_await EndWith(ending)): the ending then goes up through every task awaiting
// it, none of which runs on, to the nearest one awaited through Caught, which gets it as its
// value. No exception carries it.

#include <exception>
#include <optional>
#include <utility>

#include "console/coroutine.h"
#include "runtime/program_exit.h"

namespace emecalc {

namespace task_detail {

// What runs next in a chain of tasks: every resumption goes through Run, which resumes one
// coroutine after the other until none is due, so that no coroutine is resumed from inside
// another one's suspension (a task that is over hands on to its awaiter this way, as a tail
// call would; the web build's compiler has no tail calls).
struct Runner {
  coroutine::coroutine_handle<> next;
};

inline void Run(Runner& runner) {
  while (runner.next) std::exchange(runner.next, {}).resume();
}

// What every task's coroutine keeps beside its result.
struct PromiseBase {
  coroutine::coroutine_handle<> self;          // the task's own coroutine
  coroutine::coroutine_handle<> continuation;  // its awaiter's, run when it is over; none for
                                               // the outermost, whose loop looks at it
  PromiseBase* awaiter = nullptr;              // the task that awaits it
  Runner own_runner;                           // the chain's, while it is the outermost
  Runner* runner = &own_runner;                // the chain's: the outermost task's
  bool catches = false;                        // awaited through Caught: an ending stops here
  bool over = false;                           // it returned, threw or ended
  std::optional<Ending> ending;                // how it ended, when it ended instead
  std::exception_ptr exception;                // what it threw, for its awaiter

  coroutine::suspend_always initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

// Hands an ending from the task that met it up to the first that catches it (or the
// outermost) and marks that one over; its awaiter runs next. The tasks in between stay
// suspended until their owners destroy them.
inline void PassEndingUp(PromiseBase& from, const Ending& ending) {
  PromiseBase* task = &from;
  while (!task->catches && task->awaiter != nullptr) task = task->awaiter;
  task->ending = ending;
  task->over = true;
  task->runner->next = task->continuation;
}

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <typename Promise>
  void await_suspend(coroutine::coroutine_handle<Promise> task) const noexcept {
    task.promise().over = true;
    task.promise().runner->next = task.promise().continuation;
  }
  void await_resume() const noexcept {}
};

template <typename T>
struct Promise : PromiseBase {
  std::optional<T> value;
  template <typename U>
  void return_value(U&& result) {
    value.emplace(std::forward<U>(result));
  }
  T Take() { return std::move(*value); }
};

template <>
struct Promise<void> : PromiseBase {
  void return_void() const noexcept {}
  void Take() const noexcept {}
};

}  // namespace task_detail

// A step that gives a T (or nothing, for void). It starts when it is awaited, or when its loop
// starts it, and owns its coroutine.
template <typename T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : task_detail::Promise<T> {
    Task get_return_object() {
      auto handle = coroutine::coroutine_handle<promise_type>::from_promise(*this);
      this->self = handle;
      return Task(handle);
    }
    task_detail::FinalAwaiter final_suspend() noexcept { return {}; }
  };

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // Awaited by another task: runs it, and gives its result or throws what it threw.
  bool await_ready() const noexcept { return false; }
  template <typename Awaiting>
  void await_suspend(coroutine::coroutine_handle<Awaiting> awaiting) noexcept {
    promise().continuation = awaiting;
    promise().awaiter = &awaiting.promise();
    promise().runner = awaiting.promise().runner;
    promise().runner->next = handle_;
  }
  T await_resume() {
    if (promise().exception) std::rethrow_exception(promise().exception);
    return promise().Take();
  }

  // For the loop that runs it: starts it, until its first wait.
  void Start() {
    promise().runner->next = handle_;
    task_detail::Run(*promise().runner);
  }
  // True once it has returned, thrown or ended.
  bool Over() const { return promise().over; }
  // Its ending, when it ended instead of returning.
  const std::optional<Ending>& EndingOf() const { return promise().ending; }
  // What it returned; throws what it threw.
  T Result() { return await_resume(); }

  promise_type& promise() const { return handle_.promise(); }

 private:
  explicit Task(coroutine::coroutine_handle<promise_type> handle) : handle_(handle) {}

  coroutine::coroutine_handle<promise_type> handle_;
};

// co_await Caught(task): runs the task; nothing when it returned, else how it ended. A
// RunTimeFailure it threw (the checked arithmetic, the screen's range checks) is its ending
// too; any other exception goes on up.
class [[nodiscard]] Caught {
 public:
  explicit Caught(Task<> task) : task_(std::move(task)) {}

  bool await_ready() const noexcept { return false; }
  template <typename Awaiting>
  void await_suspend(coroutine::coroutine_handle<Awaiting> awaiting) noexcept {
    task_.promise().catches = true;
    task_.await_suspend(awaiting);
  }
  std::optional<Ending> await_resume() {
    if (task_.EndingOf()) return task_.EndingOf();
    try {
      task_.Result();
    } catch (const RunTimeFailure& failure) {
      return Ending{failure};
    }
    return std::nullopt;
  }

 private:
  Task<> task_;
};

// co_await EndWith(ending): ends the task, and every task awaiting it up to the one that
// catches the ending, at once; it never resumes.
struct EndWith {
  explicit EndWith(const Ending& end) : ending(end) {}
  Ending ending;

  bool await_ready() const noexcept { return false; }
  template <typename Awaiting>
  void await_suspend(coroutine::coroutine_handle<Awaiting> task) const noexcept {
    task_detail::PassEndingUp(task.promise(), ending);
  }
  void await_resume() const noexcept {}
};

}  // namespace emecalc
