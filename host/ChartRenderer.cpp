#include "ChartRenderer.h"

#include "HostTunables.h"
#include "TextUtil.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <memory>

namespace velmora::host {

namespace {

constexpr const char* FONT = "PT Sans";
constexpr unsigned BACKGROUND = 0xFFFFFF;
constexpr unsigned INK = 0x333333;
constexpr unsigned GRID = 0xDDDDDD;
constexpr unsigned ACCENT = 0x00AEEF;
constexpr unsigned SCORE = 0x7AC142;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void colour(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

void font(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// The text cut at a code point boundary, with an ellipsis, so that it is at most width wide.
std::string fitted(cairo_t* cr, std::string text, double width) {
    if (textWidth(cr, text) <= width) {
        return text;
    }
    while (!text.empty() && textWidth(cr, text + "\xE2\x80\xA6") > width) {
        text.pop_back();
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
            text.pop_back();
        }
        if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) {
            text.pop_back();
        }
    }
    return text + "\xE2\x80\xA6";
}

enum class Align { Left, Centre, Right };

void text(cairo_t* cr, const std::string& value, double x, double y, Align align = Align::Left) {
    const double width = textWidth(cr, value);
    const double left = align == Align::Left     ? x
                        : align == Align::Centre ? x - width / 2
                                                 : x - width;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, value.c_str());
}

// A nice scale top for values up to max: 1, 2 or 5 times a power of ten.
double niceTop(double max) {
    if (max <= 0) {
        return 1;
    }
    const double power = std::pow(10.0, std::floor(std::log10(max)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= max) {
            return step * power;
        }
    }
    return 10 * power;
}

std::string number(double value) {
    const long rounded = std::lround(value);
    if (std::fabs(value - static_cast<double>(rounded)) < 0.05) {
        return std::to_string(rounded);
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::optional<std::string> draw(int width, int height, const std::function<void(cairo_t*)>& paint) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height),
                    cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    Context cr(cairo_create(surface.get()), cairo_destroy);
    colour(cr.get(), BACKGROUND);
    cairo_paint(cr.get());
    paint(cr.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    cairo_surface_flush(surface.get());
    std::string png;
    const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface.get(), write, &png) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return png;
}

// Horizontal bars, one per row, in the box (x, y, w, h); values from 0 to top.
void horizontalBars(cairo_t* cr, double x, double y, double w, double h, const std::string& title,
                    const std::vector<std::pair<std::string, double>>& rows,
                    const std::vector<std::string>& valueTexts, double top, unsigned fill,
                    const std::string& emptyText) {
    colour(cr, INK);
    font(cr, 17, true);
    text(cr, title, x, y + 18);
    const double chartTop = y + 40;
    const double chartHeight = h - 40;
    if (rows.empty()) {
        font(cr, 14);
        colour(cr, 0x888888);
        text(cr, emptyText, x + w / 2, chartTop + chartHeight / 2, Align::Centre);
        return;
    }
    // Each name on its own line over its bar, as wide as the bars: routine names are long.
    const double barLeft = x;
    const double barSpace = w - 46;
    const double rowHeight = std::min(44.0, chartHeight / static_cast<double>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double rowTop = chartTop + rowHeight * static_cast<double>(i);
        const double barTop = rowTop + 19;
        const double barHeight = std::max(6.0, rowHeight - 25);
        font(cr, 13);
        colour(cr, INK);
        text(cr, fitted(cr, rows[i].first, barSpace), x, rowTop + 14);
        colour(cr, GRID);
        cairo_rectangle(cr, barLeft, barTop, barSpace, barHeight);
        cairo_fill(cr);
        colour(cr, fill);
        const double length = barSpace * std::clamp(rows[i].second / top, 0.0, 1.0);
        cairo_rectangle(cr, barLeft, barTop, length, barHeight);
        cairo_fill(cr);
        colour(cr, INK);
        text(cr, valueTexts[i], barLeft + barSpace + 6, barTop + barHeight * 0.5 + 5);
    }
}

} // namespace

std::optional<std::string> renderDayChart(const WeekSummary& week) {
    return draw(kDayChartWidth, kDayChartHeight, [&](cairo_t* cr) {
        const double left = 60;
        const double right = kDayChartWidth - 25;
        const double top = 80;
        const double bottom = kDayChartHeight - 70;

        colour(cr, INK);
        font(cr, 20, true);
        text(cr, "Practice minutes per day", kDayChartWidth / 2.0, 34, Align::Centre);
        font(cr, 14);
        text(cr,
             "Week of " + readableDate(week.start) + " - total " + durationText(week.totalSeconds),
             kDayChartWidth / 2.0, 58, Align::Centre);

        double maxMinutes = 0;
        for (double seconds : week.secondsPerDay) {
            maxMinutes = std::max(maxMinutes, seconds / 60.0);
        }
        const double scaleTop = niceTop(std::max(maxMinutes * 1.1, 5.0));

        font(cr, 12);
        for (int k = 0; k <= 5; ++k) {
            const double value = scaleTop * k / 5.0;
            const double y = bottom - (bottom - top) * k / 5.0;
            colour(cr, GRID);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, left, std::round(y) + 0.5);
            cairo_line_to(cr, right, std::round(y) + 0.5);
            cairo_stroke(cr);
            colour(cr, INK);
            text(cr, number(value), left - 8, y + 4, Align::Right);
        }

        const double slot = (right - left) / 7.0;
        for (int day = 0; day < 7; ++day) {
            const double minutes = week.secondsPerDay[static_cast<std::size_t>(day)] / 60.0;
            const double barHeight = (bottom - top) * std::min(minutes / scaleTop, 1.0);
            const double x = left + slot * day + slot * 0.18;
            colour(cr, ACCENT);
            cairo_rectangle(cr, x, bottom - barHeight, slot * 0.64, barHeight);
            cairo_fill(cr);
            colour(cr, INK);
            font(cr, 12);
            if (minutes > 0) {
                text(cr, number(minutes), x + slot * 0.32, bottom - barHeight - 6, Align::Centre);
            }
            const UnixTime date = addDays(week.start, day);
            font(cr, 14, true);
            text(cr, weekdayName(date), x + slot * 0.32, bottom + 22, Align::Centre);
            font(cr, 12);
            text(cr, isoDate(date).substr(5), x + slot * 0.32, bottom + 40, Align::Centre);
        }
        colour(cr, INK);
        font(cr, 12);
        text(cr, "minutes", left - 8, top - 12, Align::Right);
    });
}

std::optional<std::string> renderRoutineChart(const WeekSummary& week) {
    return draw(kRoutineChartWidth, kRoutineChartHeight, [&](cairo_t* cr) {
        std::vector<std::pair<std::string, double>> scoreRows;
        std::vector<std::string> scoreTexts;
        std::vector<std::pair<std::string, double>> playRows;
        std::vector<std::string> playTexts;
        int maxPlays = 0;
        for (const RoutineActivity& routine : week.routines) {
            const std::string name = validUtf8(oneLine(routine.name));
            if (!routine.scores.empty() && scoreRows.size() < kChartMaxRoutines) {
                double sum = 0;
                for (int score : routine.scores) {
                    sum += score;
                }
                const double average = sum / static_cast<double>(routine.scores.size());
                scoreRows.emplace_back(name, average);
                scoreTexts.push_back(number(average) + "%");
            }
            if (routine.plays > 0 && playRows.size() < kChartMaxRoutines) {
                playRows.emplace_back(name, routine.plays);
                playTexts.push_back(std::to_string(routine.plays));
                maxPlays = std::max(maxPlays, routine.plays);
            }
        }
        colour(cr, INK);
        font(cr, 20, true);
        text(cr, "Routines, week of " + readableDate(week.start), kRoutineChartWidth / 2.0, 34,
             Align::Centre);
        const double half = kRoutineChartWidth / 2.0;
        horizontalBars(cr, 20, 56, half - 40, kRoutineChartHeight - 76,
                       "Timing-test scores (average)", scoreRows, scoreTexts, 100, SCORE,
                       "No timing tests this week");
        colour(cr, GRID);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, half + 0.5, 60);
        cairo_line_to(cr, half + 0.5, kRoutineChartHeight - 20);
        cairo_stroke(cr);
        horizontalBars(cr, half + 20, 56, half - 40, kRoutineChartHeight - 76, "Plays per routine",
                       playRows, playTexts, niceTop(std::max(maxPlays, 1)), ACCENT,
                       "No routines played this week");
    });
}

} // namespace velmora::host
