// Planted for the symbol check, which must reject it: the twin of planted_twin_a.cpp.
namespace emecalc {
int PlantedTwin(int x) { return x - 1; }
}  // namespace emecalc
