/*
 * Writes failure texts to the given stream and then waits for one key. reportAndRethrow shows a
 * fault and still passes it on, while catchUnexpected swallows the fault and reports it through
 * its result.
 */
#include "console/fault_report.h"

#include <exception>
#include <iostream>
#include <new>

namespace {

void reportUnexpected(std::ostream& out, const char* text)
{
    out << text << '\n';
    waitForKey(out);
}

}  // namespace

void waitForKey(std::ostream& shown)
{
    shown.flush();
    // One character is enough, so a single Enter acknowledges the report.
    std::cin.get();
}

void reportEngineFault(std::ostream& out, const engine::TarvikException& fault)
{
    out << fault.what() << '\n' << "From: " << fault.getContext() << '\n';
    waitForKey(out);
}

void reportAndRethrow(std::ostream& out, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::bad_alloc&) {
        // This clause must stay before the std::exception clause, because bad_alloc would
        // otherwise be caught and reported there.
        throw;
    } catch (const engine::TarvikException& fault) {
        reportEngineFault(out, fault);
        throw;
    } catch (const std::exception& error) {
        reportUnexpected(out, error.what());
        throw;
    }
}

bool catchUnexpected(std::ostream& out, const std::function<void()>& action)
{
    try {
        action();
        return false;
    } catch (const std::exception& error) {
        reportUnexpected(out, error.what());
    } catch (...) {
        reportUnexpected(out, "Unknown exception!");
    }
    return true;
}
