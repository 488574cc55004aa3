#include <iostream>

int main()
{
    std::cout << "tarvik: the console front end is not built yet.\n";
    return 0;
}
