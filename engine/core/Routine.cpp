/*
 * Connects the awaitables to the runtime: each await_suspend hands its coroutine handle and wake
 * rule to SetWait on the record of the routine now running. The handle may belong to a nested
 * child, while the record is that of the started root. A Routine owns its coroutine frame and
 * destroys it unless Release has given it away.
 */
#include "engine/core/Routine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

Runtime::RoutineRecord& RequireCurrent() {
    Runtime::RoutineRecord* r = Runtime::CurrentRoutine();
    if (!r) {
        // Awaiting outside a started routine is a programming error with no sane recovery.
        std::fputs("engine: a routine awaited a wait without being started by StartRoutine\n", stderr);
        std::abort();
    }
    return *r;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this check a self-move would destroy the frame and lose the handle.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// A child's exception surfaces here, at the parent's co_await, because the promise merely stored
// it.
void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) {
    auto& r = RequireCurrent();
    Runtime& rt = *r.runtime;
    rt.SetWait(r, h, Runtime::WaitKind::Seconds, rt.TimeTicks() + SecondsToTicks(seconds), {});
}

void WaitFixedStep::await_suspend(std::coroutine_handle<> h) {
    auto& r = RequireCurrent();
    r.runtime->SetWait(r, h, Runtime::WaitKind::FixedStep, 0, {});
}

void NextFrame::await_suspend(std::coroutine_handle<> h) {
    auto& r = RequireCurrent();
    r.runtime->SetWait(r, h, Runtime::WaitKind::Frame, 0, {});
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    auto& r = RequireCurrent();
    r.runtime->SetWait(r, h, Runtime::WaitKind::Until, 0, condition);
}

}  // namespace engine
