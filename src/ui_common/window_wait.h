#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

// Dealer work, run off the GUI thread while the window that started it waits: every window goes
// on painting and answering the desktop, the other windows work as ever, and the waiting window
// takes no input (its controls look as they are, under the busy cursor) and will not close. The
// slot that starts the work goes on once it has ended, as if it had run in the slot's own event.
namespace ui {

namespace detail {
void runWhileWindowWaits(QWidget *window, const std::function<void()> &work);
void post(std::function<void()> call);
void ask(const std::function<void()> &question);
} // namespace detail

// Runs `work` on a thread of its own while `window` waits, and gives its result (or throws what it
// threw). The work opens its own connections and touches no widget: what it tells the window goes
// through onGuiThread() or askOnGuiThread().
template <class Work>
auto whileWindowWaits(QWidget *window, Work &&work)
{
    using Result = std::invoke_result_t<Work &>;
    if constexpr (std::is_void_v<Result>) {
        detail::runWhileWindowWaits(window, [&] { work(); });
    } else {
        std::optional<Result> result;
        detail::runWhileWindowWaits(window, [&] { result.emplace(work()); });
        return std::move(*result);
    }
}

// A callback for the work that runs `f` with its arguments on the GUI thread, in the order the
// work calls it, without waiting (a bar that moves, a count shown). Every call has run by the time
// whileWindowWaits returns.
template <class F>
auto onGuiThread(F f)
{
    return [f = std::move(f)](auto... args) { detail::post([f, args...] { f(args...); }); };
}

// A callback for the work that runs `f` on the GUI thread and gives its answer: a question to the
// user, asked without the busy cursor while the work waits for it.
template <class F>
auto askOnGuiThread(F f)
{
    return [f = std::move(f)](auto... args) {
        std::invoke_result_t<const F &, decltype(args)...> answer{};
        detail::ask([&] { answer = f(args...); });
        return answer;
    };
}

// What a waiting window says when the user would close it.
QString stillWaitingText();

} // namespace ui
