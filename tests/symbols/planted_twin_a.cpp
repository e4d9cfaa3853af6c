// Planted for the symbol check, which must reject it: one function defined in two libraries.
namespace emecalc {
int PlantedTwin(int x) { return x + 1; }
}  // namespace emecalc
