// Draws data/images/map.png: a map of Spain, France, Italy and Portugal and their surroundings,
// from the Natural Earth country shapes at 1:50 million (world-atlas), in a conformal conic
// projection (d3-geo), rasterised here pixel by pixel and written with pngjs as straight,
// non-premultiplied 8-bit RGBA.
//
// The red, green and blue components hold the picture (sea, other lands, the four countries in
// their own colours, darker borders and coasts). The alpha component holds only the zone code
// of the pixel: 1 Spain, 2 France, 3 Italy, 4 Portugal, 0 everywhere else; a pixel belongs to
// the country whose shape contains the pixel's centre. Islands belong to their country.
//
// Run:  cd tools/map && npm ci && node make_map.js [output file]
"use strict";

const fs = require("fs");
const path = require("path");
const d3 = require("d3-geo");
const topojson = require("topojson-client");
const { PNG } = require("pngjs");
const atlas = require("world-atlas/countries-50m.json");

const WIDTH = 960;
const HEIGHT = 720;
const MARGIN = 40; // pixels of surroundings around the four countries at least

// ISO 3166 numeric code of each country -> zone code stored in the alpha channel
const ZONES = { "724": 1, "250": 2, "380": 3, "620": 4 };
const COLOURS = {
    sea: [163, 204, 235],
    land: [226, 220, 203],             // countries other than the four
    1: [246, 203, 98],                 // Spain: yellow
    2: [176, 150, 216],                // France: lilac
    3: [138, 196, 116],                // Italy: green
    4: [232, 132, 120],                // Portugal: salmon
};
// Points that must fall in their country, checked after drawing: [name, lon, lat, code]
const CHECKS = [
    ["Madrid", -3.70, 40.42, 1], ["Majorque", 2.95, 39.62, 1], ["Ibiza", 1.43, 38.98, 1],
    ["Paris", 2.35, 48.86, 2], ["Corse", 9.10, 42.15, 2],
    ["Rome", 12.50, 41.90, 3], ["Sardaigne", 9.00, 40.05, 3], ["Sicile", 14.20, 37.50, 3],
    ["Coimbra", -8.43, 40.21, 4], ["Porto", -8.55, 41.20, 4],
    ["Méditerranée", 5.0, 40.0, 0], ["Atlantique", -10.0, 45.0, 0], ["Suisse", 8.2, 46.8, 0],
    ["Saint-Marin", 12.45, 43.94, 0], ["Andorre", 1.55, 42.54, 0],
];

const countries = topojson.feature(atlas, atlas.objects.countries).features;

// The projection is fitted to the European parts of the four countries (France's overseas
// regions and the Atlantic islands lie outside the map).
function european(feature) {
    const polygons = feature.geometry.type === "Polygon"
        ? [feature.geometry.coordinates] : feature.geometry.coordinates;
    const kept = polygons.filter((polygon) => {
        const [[west, south], [east, north]] = d3.geoBounds({ type: "Polygon", coordinates: polygon });
        return west > -12 && east < 20 && south > 35 && north < 52;
    });
    return { type: "Feature", geometry: { type: "MultiPolygon", coordinates: kept } };
}
const focus = {
    type: "FeatureCollection",
    features: countries.filter((c) => ZONES[c.id]).map(european),
};
const projection = d3.geoConicConformal()
    .parallels([38, 48])
    .rotate([-4.5, 0])
    .fitExtent([[MARGIN, MARGIN], [WIDTH - MARGIN, HEIGHT - MARGIN]], focus)
    .clipExtent([[-2, -2], [WIDTH + 2, HEIGHT + 2]]);

// ---------------------------------------------------------------- rasterisation
// A country's shape becomes a list of closed rings in pixel coordinates (d3 cuts them at the
// antimeridian and at the edges of the map); a pixel is inside when a horizontal ray from its
// centre crosses the rings an odd number of times (holes, such as San Marino, stay out).
function rings_of(feature) {
    const rings = [];
    let ring = null;
    const context = {
        moveTo(x, y) { ring = [[x, y]]; rings.push(ring); },
        lineTo(x, y) { ring.push([x, y]); },
        closePath() { ring = null; },
        arc() {},
    };
    d3.geoPath(projection, context)(feature);
    return rings.filter((r) => r.length >= 3);
}

function fill_rings(rings, owner, index) {
    for (let y = 0; y < HEIGHT; y++) {
        const cy = y + 0.5;
        const crossings = [];
        for (const ring of rings) {
            for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
                const [x1, y1] = ring[j];
                const [x2, y2] = ring[i];
                if ((y1 <= cy) !== (y2 <= cy)) crossings.push(x1 + (cy - y1) * (x2 - x1) / (y2 - y1));
            }
        }
        crossings.sort((a, b) => a - b);
        for (let k = 0; k + 1 < crossings.length; k += 2) {
            // pixels whose centre x + 0.5 lies between the two crossings
            const from = Math.max(0, Math.ceil(crossings[k] - 0.5));
            const to = Math.min(WIDTH - 1, Math.ceil(crossings[k + 1] - 0.5) - 1);
            for (let x = from; x <= to; x++) owner[y * WIDTH + x] = index;
        }
    }
}

// owner: 0 for the sea, else 1 + the index of the country drawn there
const owner = new Int32Array(WIDTH * HEIGHT);
countries.forEach((country, i) => fill_rings(rings_of(country), owner, i + 1));
const zone_at = (p) => (owner[p] ? ZONES[countries[owner[p] - 1].id] || 0 : 0);

// ---------------------------------------------------------------- colours and zones
const png = new PNG({ width: WIDTH, height: HEIGHT, colorType: 6, inputColorType: 6,
                      bitDepth: 8, inputHasAlpha: true });
for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
        const p = y * WIDTH + x;
        const zone = zone_at(p);
        let colour = owner[p] === 0 ? COLOURS.sea : zone ? COLOURS[zone] : COLOURS.land;
        // a land pixel next to a pixel of another country or of the sea is drawn darker:
        // borders and coasts
        if (owner[p] !== 0) {
            const edge = (x > 0 && owner[p - 1] !== owner[p]) || (x + 1 < WIDTH && owner[p + 1] !== owner[p])
                || (y > 0 && owner[p - WIDTH] !== owner[p]) || (y + 1 < HEIGHT && owner[p + WIDTH] !== owner[p]);
            if (edge) colour = colour.map((c) => Math.round(c * 0.55));
        }
        const o = p * 4;
        png.data[o] = colour[0];
        png.data[o + 1] = colour[1];
        png.data[o + 2] = colour[2];
        png.data[o + 3] = zone;
    }
}

// ---------------------------------------------------------------- checks
let failed = false;
for (const [name, lon, lat, code] of CHECKS) {
    const [px, py] = projection([lon, lat]).map(Math.floor);
    const got = px >= 0 && py >= 0 && px < WIDTH && py < HEIGHT ? png.data[(py * WIDTH + px) * 4 + 3] : -1;
    if (got !== code) {
        console.error(`${name} (${lon}, ${lat}) -> pixel (${px}, ${py}) has zone ${got}, expected ${code}`);
        failed = true;
    }
}
const counts = [0, 0, 0, 0, 0];
for (let o = 3; o < png.data.length; o += 4) counts[png.data[o]]++;
if (failed) process.exit(1);

const output = process.argv[2] || path.join(__dirname, "..", "..", "data", "images", "map.png");
fs.writeFileSync(output, PNG.sync.write(png, { colorType: 6, inputColorType: 6, inputHasAlpha: true }));
console.log(`${output}: ${WIDTH} x ${HEIGHT}, pixels per zone 0-4: ${counts.join(", ")}`);
