/*
 * Ends the program through a replaceable function: an installed ender runs instead of
 * QCoreApplication::exit(0).
 */
#include "ui_common/program.h"

#include <QCoreApplication>

namespace ui {

namespace {
std::function<void()> &ender()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void endProgram()
{
    if (ender()) {
        ender()();
        return;
    }
    QCoreApplication::exit(0);
}

void setProgramEnder(std::function<void()> f)
{
    ender() = std::move(f);
}

} // namespace ui
