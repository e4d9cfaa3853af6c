/*
 * Turns Moon rows and windows into CSV, JSON or labelled text appended to a caller's string. Each
 * record is first flattened to a list of MoonColumn, and two shared helpers write either the names
 * or the values, so a CSV header and its data follow the same column order.
 */
#include "commandline/moon_output.h"

#include <vector>

namespace emecalc {
namespace {

void AppendHeader(const std::vector<MoonColumn>& columns, std::string& out) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The comma goes before each column but the first, so none trails.
    if (i > 0) out += ',';
    out += columns[i].name;
  }
}

// The columns in the format. The texts are dates and numbers alone: JSON needs no escapes.
void AppendColumns(OutputFormat format, const std::vector<MoonColumn>& columns, std::string& out) {
  switch (format) {
    case OutputFormat::Csv:
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out += ',';
        out += columns[i].value;
      }
      out += '\n';
      return;
    case OutputFormat::Json:
      out += '{';
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"';
        out += columns[i].name;
        out += "\": ";
        // Only text columns are quoted, so the other values stand as bare JSON numbers.
        if (columns[i].is_text) out += '"';
        out += columns[i].value;
        if (columns[i].is_text) out += '"';
      }
      out += "}\n";
      return;
    case OutputFormat::Text:
      for (const MoonColumn& column : columns) {
        out += column.label;
        out += ' ';
        out += column.value;
        out += '\n';
      }
      out += '\n';
      return;
  }
}

}  // namespace

void AppendMoonHeader(const MoonRow& row, std::string& out) {
  AppendHeader(MoonColumnsOf(row), out);
}

void AppendMoonRow(OutputFormat format, const MoonRow& row, std::string& out) {
  AppendColumns(format, MoonColumnsOf(row), out);
}

// Only the column names are used, so a default window serves and its values are ignored.
void AppendWindowHeader(std::string& out) { AppendHeader(WindowColumnsOf(MoonWindow{}), out); }

void AppendWindow(OutputFormat format, const MoonWindow& window, std::string& out) {
  AppendColumns(format, WindowColumnsOf(window), out);
}

}  // namespace emecalc
