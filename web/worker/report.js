// What the worker keeps of a report as the program writes it: its bytes,
// while there are few enough to keep; the text of its first lines as a
// printer prints them, for the screen; and its last line, which is its
// totals line when the report is whole.
import { gather_size, keep_limit } from '../shared/limits.js';

const code_page_437 =
	'\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5' +
	'\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192' +
	'\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb' +
	'\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510' +
	'\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567' +
	'\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580' +
	'\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229' +
	'\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0';

// What each byte prints as, a UTF-16 code unit: 0x20 to 0x7e as
// themselves, 0x80 to 0xff as code page 437 has them; every control byte
// prints nothing (0), and a line ends at CR LF.
export const printed = new Uint16Array(256);
for (let b = 0; b < 256; b++)
	printed[b] = b >= 0x20 && b < 0x7f ? b : b >= 0x80 ? code_page_437.charCodeAt(b - 0x80) : 0;

// How many parts of a report are kept as they are before they go into a
// blob: as many as a report kept on the page has.
const parts_in_memory = keep_limit / gather_size;
// A line of a report is at most a few hundred bytes long; so many of its
// last bytes hold its last line.
const tail_size = 512;

/**
 * @typedef {object} GatheredReport
 * @property {Blob | null} report the report's bytes, or null when there were more than the limit
 * @property {number} report_bytes how many bytes the report has
 * @property {string} text its first lines as they print, each ended by a line feed
 * @property {string} last_line its last whole line as it prints, '' when there is none
 */

/**
 * Keeps a report's bytes while there are at most limit of them, in
 * parts of gather_size bytes: write(bytes) takes each block, which holds
 * only until it returns; finish() gives them as one blob, or null. The
 * first parts become a blob only then, once the report is known to be
 * kept: a blob made of each part as it filled cost WebKit time and memory
 * on a report too long to keep. Past those, as in a report
 * made again to be downloaded, the parts go into a blob as they fill,
 * which the browser may hold on its disk.
 * @param {number} limit
 */
function bytes_kept(limit) {
	/** @type {(Uint8Array<ArrayBuffer> | Blob)[]} */
	let parts = [];
	let gathered = new Uint8Array(gather_size);
	let used = 0;
	let report_bytes = 0;
	let keeping = true;
	return {
		/** @param {Uint8Array} bytes */
		write(bytes) {
			report_bytes += bytes.length;
			if (keeping && report_bytes > limit) {
				keeping = false;
				parts = [];
				gathered = new Uint8Array(0);
				used = 0;
			}
			for (let from = 0; keeping && from < bytes.length;) {
				const part = Math.min(bytes.length - from, gathered.length - used);
				gathered.set(bytes.subarray(from, from + part), used);
				used += part;
				from += part;
				if (used === gathered.length) {
					parts.push(gathered);
					if (parts.length > parts_in_memory) parts = [new Blob(parts)];
					gathered = new Uint8Array(gather_size);
					used = 0;
				}
			}
		},
		get report_bytes() {
			return report_bytes;
		},
		finish() {
			if (!keeping) return null;
			return new Blob([...parts, gathered.subarray(0, used)], { type: 'application/octet-stream' });
		},
	};
}

/**
 * Keeps a report's last bytes, which hold its last line: write(bytes)
 * takes each block; last_line() gives the last whole line as it prints.
 */
function tail_kept() {
	let tail = new Uint8Array(0);
	return {
		/** @param {Uint8Array} bytes */
		write(bytes) {
			const last = bytes.subarray(bytes.length - Math.min(bytes.length, tail_size));
			const joined = new Uint8Array(tail.length + last.length);
			joined.set(tail);
			joined.set(last, tail.length);
			tail = joined.slice(Math.max(0, joined.length - tail_size));
		},
		last_line() {
			let line = '';
			const end = tail.length - 2;
			if (end >= 0 && tail[end] === 13 && tail[end + 1] === 10) {
				let start = end;
				while (start >= 2 && !(tail[start - 2] === 13 && tail[start - 1] === 10)) start--;
				for (const b of tail.subarray(start, end)) if (printed[b] !== 0) line += String.fromCharCode(printed[b]);
			}
			return line;
		},
	};
}

/**
 * Keeps the text of a report's first shown_lines lines as they print, a
 * code unit for each byte at most, made a string once at the end; a line
 * ends at CR LF. Past the lines shown, the bytes are not looked at: the
 * module counts the report's lines.
 * @param {number} shown_lines
 */
function text_kept(shown_lines) {
	let shown = new Uint16Array(1 << 16);
	let shown_used = 0;
	let lines = 0;
	let after_cr = false;
	return {
		/** @param {Uint8Array} bytes */
		write(bytes) {
			if (lines >= shown_lines) return;
			if (shown.length - shown_used < bytes.length) {
				const larger = new Uint16Array(Math.max(2 * shown.length, shown_used + bytes.length));
				larger.set(shown.subarray(0, shown_used));
				shown = larger;
			}
			for (const b of bytes) {
				if (b === 10 && after_cr) {
					shown[shown_used++] = 10;
					if (++lines === shown_lines) return;
				} else if (printed[b] !== 0) {
					shown[shown_used++] = printed[b];
				}
				after_cr = b === 13;
			}
		},
		text: () => new TextDecoder('utf-16le').decode(shown.subarray(0, shown_used)),
	};
}

/**
 * Gathers a report that comes a block at a time: write(bytes) takes each
 * block, which holds only until it returns, and finish() gives what was
 * gathered. The bytes are kept while there are at most limit of them;
 * the text of the first shown_lines lines is kept for the screen.
 * @param {number} shown_lines
 * @param {number} limit
 */
export function gather_report(shown_lines, limit) {
	const bytes = bytes_kept(limit);
	const tail = tail_kept();
	const text = text_kept(shown_lines);
	return {
		/** @param {Uint8Array} block */
		write(block) {
			bytes.write(block);
			tail.write(block);
			text.write(block);
		},
		/** @returns {GatheredReport} */
		finish: () => ({
			report: bytes.finish(),
			report_bytes: bytes.report_bytes,
			text: text.text(),
			last_line: tail.last_line(),
		}),
	};
}
