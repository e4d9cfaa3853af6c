// A program that takes e^x of a long double from the C library: the import check must refuse it.
#include <cmath>

int main(int argc, char**) { return std::exp(static_cast<long double>(argc)) > 3 ? 1 : 0; }
