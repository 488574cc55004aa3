#include "console/fault_report.h"

#include <exception>
#include <iostream>
#include <new>

namespace {

void reportUnexpected(const char* text)
{
    std::cout << text << '\n';
    waitForKey();
}

}  // namespace

void waitForKey()
{
    std::cout.flush();
    std::cin.get();
}

void reportEngineFault(const engine::TarvikException& fault)
{
    std::cout << fault.what() << '\n' << "From: " << fault.getContext() << '\n';
    waitForKey();
}

void reportAndRethrow(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const engine::TarvikException& fault) {
        reportEngineFault(fault);
        throw;
    } catch (const std::exception& error) {
        reportUnexpected(error.what());
        throw;
    }
}

bool catchUnexpected(const std::function<void()>& action)
{
    try {
        action();
        return false;
    } catch (const std::exception& error) {
        reportUnexpected(error.what());
    } catch (...) {
        reportUnexpected("Unknown exception!");
    }
    return true;
}
