// The page's own elements, found and made.

/**
 * The element of id, which the page's markup holds.
 * @param {string} id
 */
export function by_id(id) {
	const found = document.getElementById(id);
	if (found === null) throw new Error('the page has no #' + id);
	return found;
}

/**
 * @template {keyof HTMLElementTagNameMap} T
 * @param {T} tag
 * @param {string} [class_name]
 * @param {string} [text]
 * @returns {HTMLElementTagNameMap[T]}
 */
export function element(tag, class_name, text) {
	const e = document.createElement(tag);
	if (class_name) e.className = class_name;
	if (text !== undefined) e.textContent = text;
	return e;
}

/**
 * @param {string} class_name
 * @param {string} text
 * @param {() => void} action
 */
export function button(class_name, text, action) {
	const b = element('button', class_name, text);
	b.type = 'button';
	b.addEventListener('click', action);
	return b;
}
