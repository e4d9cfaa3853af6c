// The compiled part of the Python module emecalc (emecalc._emecalc): the C interface's
// functions for Python objects and NumPy arrays (the Moon's in python_moon.cpp).
// emecalc/__init__.py builds the module's public functions on these; emecalc/_emecalc.pyi
// describes them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "library/emecalc.h"
#include "python/python_moon.h"

namespace py = pybind11;

namespace {

constexpr int kQuantities = EMECALC_QUANTITIES;

// How a value is named in a message: "value 3 " for the third of a station (position 3), nothing
// for a value on its own (position 0).
std::string Named(int position) {
  return position == 0 ? std::string() : "value " + std::to_string(position) + " ";
}

// A text as the entry screen reads it.
float ReadText(const std::string& text, int position) {
  float value = 0;
  // A NUL would end the C text early: such a text is no number, as the entry screen would say.
  const int status =
      text.find('\0') == std::string::npos ? emecalc_read_value(text.c_str(), &value) : 13;
  if (status == 0) return value;
  const std::string start = Named(position) + py::repr(py::str(text)).cast<std::string>();
  if (status == 6) throw py::value_error(start + ": Overflow");
  throw py::value_error(start + " is not a number");
}

// A real number rounded to single precision; one that is finite but beyond the range is refused,
// as the entry screen refuses its text.
float NarrowedToSingle(double wide, const py::handle& value, int position) {
  const auto single = static_cast<float>(wide);
  if (std::isinf(single) && std::isfinite(wide))
    throw py::value_error(Named(position) + py::repr(value).cast<std::string>() + ": Overflow");
  return single;
}

// One value of a station as the solver takes it: a text read as the entry screen reads it; an
// integer by its decimal digits, so that it reads as the same digits do on the command line
// (one of at most 24 bits, which single precision holds exactly, at once); any other real
// number (a float, a NumPy scalar) rounded to single precision, to nearest.
float StationValue(const py::handle& value, int position) {
  PyObject* object = value.ptr();
  if (PyFloat_Check(object) != 0)
    return NarrowedToSingle(PyFloat_AS_DOUBLE(object), value, position);
  if (PyLong_Check(object) != 0 && PyBool_Check(object) == 0) {
    int overflow = 0;
    const long long whole = PyLong_AsLongLongAndOverflow(object, &overflow);
    constexpr long long kExact = 1LL << 24;
    if (overflow == 0 && whole >= -kExact && whole <= kExact) return static_cast<float>(whole);
    return ReadText(py::str(value).cast<std::string>(), position);
  }
  if (PyUnicode_Check(object) != 0) return ReadText(value.cast<std::string>(), position);
  if (PyBool_Check(object) != 0) throw py::type_error(Named(position) + "is a bool, not a number");
  if (!py::hasattr(value, "__float__"))
    throw py::type_error(Named(position) + py::repr(value).cast<std::string>() +
                         " is neither a number nor a text");
  const double wide = py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
  return NarrowedToSingle(wide, value, position);
}

std::array<float, kQuantities> StationOf(const py::sequence& values) {
  if (py::isinstance<py::str>(values) || py::len(values) != kQuantities)
    throw py::value_error("a station is nine values, V1 to V9");
  std::array<float, kQuantities> station{};
  for (int i = 0; i < kQuantities; ++i)
    station[static_cast<std::size_t>(i)] = StationValue(values[static_cast<std::size_t>(i)], i + 1);
  return station;
}

// A value's text as the screens show it, without the blank that stands for a plus sign (as the
// command line writes it).
py::str FormattedValue(float value) {
  std::array<char, 32> text{};
  const std::size_t length = emecalc_format_value(value, text.data(), text.size());
  const std::size_t blank = text[0] == ' ' ? 1 : 0;
  return {text.data() + blank, length - blank};
}

// One station solved: (error, unknown, values, texts, location, message, cause). error is 0
// when solved, -1 when no value is negative, else the error number; unknown counts from 0; the
// texts are those of the solved station, empty after a failure.
py::tuple Solve(const py::sequence& values) {
  const std::array<float, kQuantities> station = StationOf(values);
  emecalc_solution solution{};
  const int error = emecalc_solve(station.data(), &solution);
  py::tuple solved(kQuantities);
  py::tuple texts(error == 0 ? kQuantities : 0);
  for (int i = 0; i < kQuantities; ++i) {
    const float value = error == 0 ? solution.value[i] : station[static_cast<std::size_t>(i)];
    solved[static_cast<std::size_t>(i)] = py::float_(value);
    if (error == 0) texts[static_cast<std::size_t>(i)] = FormattedValue(value);
  }
  return py::make_tuple(error, solution.unknown, solved, texts, py::str(solution.location),
                        py::str(solution.message), py::str(solution.cause));
}

// Every row of an (n, 9) array solved, without the interpreter's lock: the solved stations
// (a failed row as given) and the error numbers (0 where solved, -1 where no value is negative).
py::tuple SolveMany(const py::array_t<float, py::array::c_style | py::array::forcecast>& stations) {
  if (stations.ndim() != 2 || stations.shape(1) != kQuantities)
    throw py::value_error("solve_many takes an array of shape (n, 9), one station a row");
  const py::ssize_t rows = stations.shape(0);
  py::array_t<float> solved({rows, static_cast<py::ssize_t>(kQuantities)});
  py::array_t<int> errors(rows);
  const float* in = stations.data();
  float* out = solved.mutable_data();
  int* error = errors.mutable_data();
  {
    const py::gil_scoped_release unlocked;
    emecalc_solution solution{};
    for (py::ssize_t row = 0; row < rows; ++row) {
      const float* station = in + row * kQuantities;
      float* result = out + row * kQuantities;
      error[row] = emecalc_solve(station, &solution);
      const float* values = error[row] == 0 ? solution.value : station;
      for (int i = 0; i < kQuantities; ++i) result[i] = values[i];
    }
  }
  return py::make_tuple(solved, errors);
}

float ReadValue(const std::string& text) { return ReadText(text, 0); }

py::tuple QuantityNames() {
  py::tuple names(kQuantities);
  for (int i = 0; i < kQuantities; ++i)
    names[static_cast<std::size_t>(i)] = py::str(emecalc_quantity_name(i));
  return names;
}

}  // namespace

PYBIND11_MODULE(_emecalc, module) {
  module.doc() = "The C interface of emecalc for Python; use the module emecalc instead.";
  module.def("solve", &Solve, py::arg("values"));
  module.def("solve_many", &SolveMany, py::arg("stations"));
  module.def("read_value", &ReadValue, py::arg("text"));
  module.def("format_value", &FormattedValue, py::arg("value"));
  module.attr("QUANTITIES") = QuantityNames();
  module.attr("VERSION") = py::str(emecalc_version());
  emecalc::AddMoonFunctions(module);
}
