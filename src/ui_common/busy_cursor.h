#pragma once

// The busy cursor while a dealer call or long database work runs in the current event: the
// program cannot answer meanwhile, so it shows that it is working. Nests; restored at scope end.
namespace ui {

class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Runs work under the busy cursor and gives its result; the cursor is back before the caller
// shows anything.
template <class Work>
auto whileBusy(Work &&work)
{
    const BusyCursor busy;
    return work();
}

} // namespace ui
