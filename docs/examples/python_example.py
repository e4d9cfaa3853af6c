"""emecalc from Python: one station, a failure, the Moon, and a sweep of the transmit power with
NumPy."""

import numpy as np

import emecalc

# The worked example: -1 marks the unknown, here the signal-to-noise ratio.
station = emecalc.solve([500, 1, 22, 252, 22, ".5", ".8", 50, -1])
print(f"signal-to-noise ratio: {station.text['snr_db']} dB")

# A station that cannot be solved raises SolveError with the program's report.
try:
    emecalc.solve([0, 1, 22, 252, 22, ".5", ".8", 50, -1])
except emecalc.SolveError as failure:
    print(f"{failure.error} at {failure.location}: {failure.cause}")

# The Moon seen from JO60lj, and the path loss of an echo at 1296 MHz.
moon = emecalc.moon("JO60lj", "2027-01-03T20:00Z", 1296)
print(f"Moon: elevation {moon.view.elevation_deg:.3f} deg, path loss {moon.path_loss_db:.4f} dB")

# Many stations at once: one a row, here 100 W to 1500 W.
stations = np.tile(np.float32([500, 1, 22, 252, 22, 0.5, 0.8, 50, -1]), (15, 1))
stations[:, 0] = np.arange(1, 16) * 100
solved, errors = emecalc.solve_many(stations)
print("tx_power_w snr_db")
for power, ratio in solved[errors == 0][:, [0, 8]]:
    print(emecalc.format_value(power), emecalc.format_value(ratio))
